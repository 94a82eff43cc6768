#pragma once
// One manga chapter as the stage map lists it and the reader shows it.

#include <string>

struct MangaInfo {
    // Chapter name: forms the title's text key, the sheet names and the page frame names; empty for none.
    std::string name;
    // Key of the character that reading the chapter unlocks; empty when none.
    std::string characterName;
    // Place of the chapter in the story order.
    int position = 0;
};
