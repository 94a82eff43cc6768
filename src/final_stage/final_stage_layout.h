#pragma once
// Where the final stage puts the things its parts share: the counters (where drops fly to) and the
// drawing order of units.

#include "services/engine/core/geometry.h"

namespace final_stage_layout {

constexpr const char* kCostIcon = "Interface/currency/cost_small.png";
constexpr const char* kExoticMatterIcon = "Interface/currency/exotic_matter_small.png";
constexpr engine::Vec2 kCostCounterPoint{520.f, 1096.f};
constexpr engine::Vec2 kExoticMatterCounterPoint{520.f, 1061.f};

// Units are drawn by their height on the screen: the lower, the nearer.
inline int unitZOrder(const engine::Vec2& position) {
    return static_cast<int>(1136.f - position.y);
}

}  // namespace final_stage_layout
