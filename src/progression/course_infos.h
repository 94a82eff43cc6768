#pragma once
// The records the stage map builds its cards from: one per room of the room file, one per chapter of the
// chapter list.

#include <string>
#include <vector>

#include "services/engine/core/geometry.h"

struct CourseStageInfo {
    int room_number = 0;
    std::string id;
    // The path's corners in grid coordinates, 0 to 5 on each axis.
    std::vector<engine::Vec2> targets;
};

struct CourseMangaInfo {
    // The chapter comes after stage number `position` and before stage number position + 1.
    int position = 0;
    std::string name;
    // The student reading the chapter unlocks; may be empty.
    std::string character_name;
};
