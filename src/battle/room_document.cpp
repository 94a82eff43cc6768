/*
 * Loads a room file and answers two questions about it: which element carries a given id, and
 * which corner points its targets list. The caller owns the document, parses into it, looks up a
 * room and then reads its corners. Element pointers belong to that document, so it has to outlive
 * them.
 */
#include "battle/room_document.h"

#include "battle/room_path.h"
#include "data/rules_file.h"
#include "services/engine/core/log.h"

bool readRoomDocument(const std::string& path, tinyxml2::XMLDocument& document) {
    const bool parsed = parseRulesDocument(path, document);
    if (!parsed) engine::log("parse error at %s", path.c_str());
    return parsed;
}

const tinyxml2::XMLElement* findRoomElement(const tinyxml2::XMLElement* first, const std::string& id) {
    for (const tinyxml2::XMLElement* room = first; room; room = room->NextSiblingElement()) {
        const char* roomId = room->Attribute("id");
        // An element without an "id" is passed over, since comparing a string with a null pointer
        // is undefined.
        if (roomId && id == roomId) return room;
    }
    return nullptr;
}

std::vector<engine::Vec2> readRoomCorners(const tinyxml2::XMLElement* room, const std::string& path) {
    std::vector<engine::Vec2> corners;
    const char* attribute = room->Attribute("id");
    // Used only in the log lines, where "%s" must not be given a null pointer.
    const char* id = attribute ? attribute : "";
    const tinyxml2::XMLElement* targets = room->FirstChildElement("targets");
    if (!targets)
        engine::log("Room: room '%s' in '%s' has no targets; its path runs straight to the end.", id,
                    path.c_str());
    for (const tinyxml2::XMLElement* target = targets ? targets->FirstChildElement() : nullptr; target;
         target = target->NextSiblingElement()) {
        const char* text = target->GetText();
        engine::Vec2 corner;
        // GetText gives null for an element without text; the empty string put in its place fails
        // the length test in readPathCorner, so the target is logged and skipped.
        if (readPathCorner(text ? text : "", corner)) {
            corners.push_back(corner);
        } else {
            engine::log(
                "Room: target '%s' of room '%s' in '%s' is not a corner \"x,y\" of two digits; skipped.",
                text ? text : "", id, path.c_str());
        }
    }
    return corners;
}
