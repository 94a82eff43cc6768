#pragma once
// How one strike or heal lands, in the classroom and in the final stage alike: the amount gains a random
// extra below a share of itself (none when that bound is below 1, so nothing is ever taken modulo 0), and
// 10 times in 100 it is critical and half as much again. The extra is drawn first, then the critical
// chance, both from the game's one seeded stream.

#include <cstdlib>

constexpr float kStrikeExtraShare = 0.1f;
constexpr float kHealExtraShare = 0.2f;

struct HitSpread {
    int amount;
    bool critical;
};

inline HitSpread spreadHit(int amount, float extraShare) {
    constexpr int kCriticalChance = 10;  // in 100
    constexpr float kCriticalFactor = 1.5f;
    const int extraBound = static_cast<int>(static_cast<float>(amount) * extraShare);
    if (extraBound >= 1) amount += static_cast<int>(lrand48() % extraBound);
    const bool critical = lrand48() % 100 < kCriticalChance;
    if (critical) amount = static_cast<int>(static_cast<float>(amount) * kCriticalFactor);
    return {amount, critical};
}
