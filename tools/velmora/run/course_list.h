#pragma once
// The classroom stages a pack has, read from its rooms file the way the game finds it, so that a run or
// a sweep can refuse an unknown course before anything starts.

#include <string>
#include <vector>

struct CourseEntry {
    std::string id;
    int roomNumber = 0;
};

// "parameters/Rooms.xml" of the data folder when it has one (the game searches it first), else the
// asset folder's.
std::string roomsFilePath(const std::string& assetsFolder, const std::string& dataFolder);

// The rooms in file order, the first of an id only; false with the reason when the file cannot be read
// or has no room.
bool readCourses(const std::string& roomsFile, std::vector<CourseEntry>& courses, std::string& error);

// True when `course` is one of the rooms; otherwise false with a message naming the rooms there are.
bool checkCourse(const std::string& assetsFolder, const std::string& dataFolder, const std::string& course,
                 std::string& error);
