#pragma once
// The classroom stages a pack has, read from its rooms file the way the game finds it, so that a run or
// a sweep can refuse an unknown course before anything starts; and the final stage, which every pack
// has beside its rooms (the game makes it itself, from no rooms file).

#include <map>
#include <string>
#include <vector>

// The final stage's course id, as the stage map's last card and the loading hub name it.
inline constexpr const char* kFinalStageCourse = "final_stage";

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

// The room number of each course: the rooms' own, and the final stage's one past the highest, as its
// card comes after the last room's on the map.
std::map<std::string, int> roomNumbersOf(const std::vector<CourseEntry>& courses);

// True when `course` is one of the rooms or the final stage; otherwise false with a message naming the
// courses there are.
bool checkCourse(const std::string& assetsFolder, const std::string& dataFolder, const std::string& course,
                 std::string& error);
