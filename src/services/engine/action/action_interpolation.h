#pragma once
// Interpolation shared by the timed actions: progress t below 1 blends, t = 1 (the last step) lands on
// the end value exactly, whatever float rounding the blend would give.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "services/engine/core/geometry.h"

namespace engine {

inline float interpolate(float from, float to, float t) {
    return t >= 1.f ? to : from + (to - from) * t;
}

inline uint8_t interpolate(uint8_t from, uint8_t to, float t) {
    const float value = interpolate(static_cast<float>(from), static_cast<float>(to), t);
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

inline Color3B interpolate(const Color3B& from, const Color3B& to, float t) {
    return Color3B(interpolate(from.r, to.r, t), interpolate(from.g, to.g, t), interpolate(from.b, to.b, t));
}

}  // namespace engine
