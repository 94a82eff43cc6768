#pragma once
// The three room files are read whole through the engine's file utilities and parsed with tinyxml2;
// each keys its rooms by the attribute "id", and the first room of an id wins.

#include <tinyxml2.h>

#include <string>
#include <vector>

#include "services/engine/core/geometry.h"

// False (with "parse error at <path>" logged) when the file is missing or does not parse.
bool readRoomDocument(const std::string& path, tinyxml2::XMLDocument& document);

// `first` or the first of its following siblings whose "id" is `id`; nothing when none is.
const tinyxml2::XMLElement* findRoomElement(const tinyxml2::XMLElement* first, const std::string& id);

// The corners of a room's "targets", in order, each read by readPathCorner; a corner that does not read
// is skipped and a room without "targets" has none, both logged naming the room and `path`. The battle
// walks these corners and the stage map draws them, so both read them here.
std::vector<engine::Vec2> readRoomCorners(const tinyxml2::XMLElement* room, const std::string& path);
