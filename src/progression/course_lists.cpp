/*
 * Turns the room file and the chapter file into the records the stage map uses. Stages come back
 * as a vector sorted by room number, chapters as a map keyed by position. Both readers fill local
 * containers and share no state, so they can be called in either order.
 */
#include "progression/course_lists.h"

#include <tinyxml2.h>

#include <algorithm>
#include <climits>

#include "battle/room_document.h"
#include "data/rules_file.h"
#include "services/engine/core/log.h"

namespace {

// A chapter before the first stage or past the last one is kept; the map only asks for the positions of
// its stages.
constexpr IntRange kAnyPosition{INT_MIN, INT_MAX};

}  // namespace

std::vector<CourseStageInfo> readCourseStages(const std::string& path) {
    std::vector<CourseStageInfo> stages;
    tinyxml2::XMLDocument document;
    if (!readRoomDocument(path, document)) return stages;
    // The rooms are siblings at the top level of the document, with no common root element around
    // them, so the walk starts at the document itself.
    for (const tinyxml2::XMLElement* room = document.FirstChildElement(); room;
         room = room->NextSiblingElement()) {
        const RulesEntry entry(room, path);
        CourseStageInfo stage;
        stage.room_number = entry.integer("room_number", kCountRange);
        stage.id = entry.attribute("id");
        stage.targets = readRoomCorners(room, path);
        stages.push_back(std::move(stage));
    }
    std::stable_sort(stages.begin(), stages.end(), [](const CourseStageInfo& a, const CourseStageInfo& b) {
        return a.room_number < b.room_number;
    });
    return stages;
}

std::map<int, CourseMangaInfo> readCourseMangas(const std::string& path) {
    std::map<int, CourseMangaInfo> mangas;
    const bool read = forEachTopLevelEntry(path, [&mangas](const RulesEntry& entry) {
        CourseMangaInfo manga;
        manga.position = entry.integer("position", kAnyPosition);
        manga.name = entry.text("name");
        manga.character_name = entry.optionalText("character_name");
        // Assigning through the index lets a later entry overwrite an earlier one. The move
        // happens only after the slot for the key is found.
        mangas[manga.position] = std::move(manga);
    });
    if (!read) engine::log("parse error at %s", path.c_str());
    return mangas;
}
