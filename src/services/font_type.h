#pragma once
// The kinds of label that ask for a font, and the font file each kind uses in each language.

#include "services/game_language.h"

enum class FontType : int {
    General = 0,     // most buttons and labels
    BoxBold = 1,     // confirmation boxes, second font
    BoxPlain = 2,    // confirmation boxes, third font
    Interface = 3,   // stage map, battle boxes, toolbar, level-up box, shop items, download progress
    BoxMessage = 4,  // confirmation box messages, tutorial boxes
    Counter = 5,     // counters of the battle and the final stage
    Speech = 6,      // speech bubbles
    PauseTitle = 7,  // pause box
    Credits = 8,     // credits scene
    Manga = 9,       // manga chapter titles
    SkillName = 10,  // skill box
    Profile = 11,    // profile scene, the same in every language
};

// The bare font file name (for example "kiloji_p.ttf") for labels of this kind in this language. A value
// outside the enumeration gives the language's default font.
const char* fontNameFor(FontType type, GameLanguage language);
