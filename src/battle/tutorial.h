#pragma once
// A tutorial step a room ties to a wave: its identifier and when it runs, in seconds after its wave
// begins (0 at once).

#include <string>

struct Tutorial {
    std::string id;
    float time = 0.f;
};
