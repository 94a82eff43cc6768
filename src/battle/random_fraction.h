#pragma once
// A random fraction in [0, 1) from the game's one seeded stream (lrand48).

#include <cstdlib>

inline float randomFraction() {
    return static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0);
}
