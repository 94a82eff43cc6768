/*
 * Finds the rooms file, reads its courses and checks a requested course against them.
 * checkCourse() chains the other steps: roomsFilePath() picks the file, readCourses() fills the
 * list, and a failure at either the read or the lookup comes back as a message in the error
 * string. roomNumbersOf() works on a list already read and adds the final stage, which has no
 * entry of its own in the file.
 */
#include "run/course_list.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

std::string roomsFilePath(const std::string& assetsFolder, const std::string& dataFolder) {
    const std::string relative = "/parameters/Rooms.xml";
    std::error_code ignored;
    // The error_code overload reports a failed lookup as false where the other would throw, so an
    // unreadable data folder falls through to the assets.
    if (std::filesystem::is_regular_file(dataFolder + relative, ignored)) return dataFolder + relative;
    return assetsFolder + relative;
}

bool readCourses(const std::string& roomsFile, std::vector<CourseEntry>& courses, std::string& error) {
    tinyxml2::XMLDocument document;
    if (document.LoadFile(roomsFile.c_str()) != tinyxml2::XML_SUCCESS) {
        error = "the rooms file '" + roomsFile + "' cannot be read: " + document.ErrorStr();
        return false;
    }
    // Cleared only after the load succeeded, so a file that fails to load leaves the caller's list
    // as it was.
    courses.clear();
    std::set<std::string> seen;
    // The rooms are top-level elements with no root, as the battle reads them.
    for (const tinyxml2::XMLElement* room = document.FirstChildElement("room"); room;
         room = room->NextSiblingElement("room")) {
        const char* id = room->Attribute("id");
        // insert() reports false for an id already seen, so the first room of an id wins; a room
        // without an id is skipped.
        if (!id || !seen.insert(id).second) continue;
        CourseEntry entry;
        entry.id = id;
        const tinyxml2::XMLElement* number = room->FirstChildElement("room_number");
        // A missing or empty element leaves the number at 0, and atoi also gives 0 for text that
        // does not start with a number.
        if (number && number->GetText()) entry.roomNumber = std::atoi(number->GetText());
        courses.push_back(entry);
    }
    if (courses.empty()) {
        error = "the rooms file '" + roomsFile + "' has no room in it";
        return false;
    }
    return true;
}

std::map<std::string, int> roomNumbersOf(const std::vector<CourseEntry>& courses) {
    std::map<std::string, int> numbers;
    int highest = 0;
    for (const CourseEntry& course : courses) {
        numbers.emplace(course.id, course.roomNumber);
        highest = std::max(highest, course.roomNumber);
    }
    // With rooms numbered 1, 2 and 12 the final stage gets 13; with no rooms it gets 1.
    numbers[kFinalStageCourse] = highest + 1;
    return numbers;
}

bool checkCourse(const std::string& assetsFolder, const std::string& dataFolder, const std::string& course,
                 std::string& error) {
    // Accepted before any file is opened, so the final stage works even when the rooms file cannot
    // be read.
    if (course == kFinalStageCourse) return true;
    const std::string path = roomsFilePath(assetsFolder, dataFolder);
    std::vector<CourseEntry> courses;
    if (!readCourses(path, courses, error)) return false;
    std::string names;
    for (const CourseEntry& entry : courses) {
        if (entry.id == course) return true;
        names += (names.empty() ? "" : ", ") + entry.id;
    }
    error = "there is no course '" + course + "' in '" + path + "'; its rooms are: " + names +
            "; and beside them the final stage, " + kFinalStageCourse;
    return false;
}
