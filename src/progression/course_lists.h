#pragma once
// The stage map's two lists, read through the engine's file utilities (search paths first). A file that
// is missing or does not parse logs "parse error at <path>" and gives an empty list.

#include <map>
#include <string>
#include <vector>

#include "progression/course_infos.h"

// Every top-level room element: its "id" attribute, "room_number" and the corners of its "targets" as
// the battle reads them; sorted by room number, rooms of one number in file order.
std::vector<CourseStageInfo> readCourseStages(const std::string& path = "parameters/Rooms.xml");

// Every top-level element, of any name: "position", "name" and the optional "character_name", keyed by
// position; a later element of the same position replaces the earlier one.
std::map<int, CourseMangaInfo> readCourseMangas(const std::string& path = "parameters/Mangas.xml");
