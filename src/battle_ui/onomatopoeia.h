#pragma once
// The comic sound pictures shown over hits, skills and zombies, and how each one appears.

#include <string>

enum class Onomatopoeia : int {
    ShujinkouAttack = 1,
    ShujinkouSkill = 2,
    UmeharaAttack = 3,
    UmeharaSkill = 4,
    TennisAttack = 5,
    TennisSkill = 6,
    CuteAttack = 7,
    CuteSkill = 8,
    HaraAttack = 9,
    HaraSkill = 10,
    YankiAttack = 11,
    YankiSkill = 12,
    TsundereAttack = 13,
    TsundereSkill = 14,
    SuibuAttack = 15,
    SuibuSkill = 16,
    MiriotaAttack = 17,
    MiriotaSkill = 18,
    ZombieAppeared = 19,
    ZombieKilled = 20,
    OuendanAttack = 21,
};

// How a kind appears: its picture under "Onomatopoeia/", the scale it grows to, the times of its fade-in,
// hold and fade-out, and whether it lands at a random offset from the point asked for.
struct OnomatopoeiaLook {
    std::string picture;
    float scale = 1.f;
    float fadeIn = 0.15f;
    float hold = 0.1f;
    float fadeOut = 0.15f;
    bool scattered = false;
};

// The look of a kind; false for a value outside the enumeration (which shows nothing).
bool onomatopoeiaLook(Onomatopoeia kind, OnomatopoeiaLook& look);

// The sprite sheet of the pictures in the game's language
// ("spritemaps/<code>-OnomatopoeiaSpriteMap-0001.plist"): each language has its own copy with the same frame
// names.
std::string onomatopoeiaSheetPath();
