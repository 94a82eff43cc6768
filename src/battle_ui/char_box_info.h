#pragma once
// One box of the characters bar: the character it copies onto an empty seat and its copy cost, fixed
// when the battle was created.

#include <string>

struct CharBoxInfo {
    std::string name;
    int cost = 0;
};
