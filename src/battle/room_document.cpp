#include "battle/room_document.h"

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
        if (roomId && id == roomId) return room;
    }
    return nullptr;
}
