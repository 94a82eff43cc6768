#pragma once
// The three room files are read whole through the engine's file utilities and parsed with tinyxml2;
// each keys its rooms by the attribute "id", and the first room of an id wins.

#include <tinyxml2.h>

#include <string>

// False (with "parse error at <path>" logged) when the file is missing or does not parse.
bool readRoomDocument(const std::string& path, tinyxml2::XMLDocument& document);

// `first` or the first of its following siblings whose "id" is `id`; nothing when none is.
const tinyxml2::XMLElement* findRoomElement(const tinyxml2::XMLElement* first, const std::string& id);
