#pragma once
// Reading the game's log: the words a line carries between the fixed text around them.

#include <string>
#include <string_view>

// When `line` begins with `prefix` (and ends with `suffix`, when one is given), the text between them.
bool textAfter(const std::string& line, std::string_view prefix, std::string& text,
               std::string_view suffix = {});
