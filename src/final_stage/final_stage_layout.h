#pragma once
// Where the final stage puts the things its parts share: the counters (where drops fly to), the boss's
// HP line and the drawing order of units.

#include "services/engine/core/geometry.h"

namespace final_stage_layout {

constexpr const char* kCostIcon = "Interface/currency/cost_small.png";
constexpr const char* kExoticMatterIcon = "Interface/currency/exotic_matter_small.png";
constexpr engine::Vec2 kCostCounterPoint{520.f, 1096.f};
constexpr engine::Vec2 kExoticMatterCounterPoint{520.f, 1061.f};

// The boss's HP bar: capped lines of this length and width over a 90 x 20 panel (the outline is wider).
constexpr engine::Vec2 kBossLineStart{5.f, 10.f};
constexpr float kBossLineLength = 80.f;
constexpr float kBossLineWidth = 14.f;

// Units are drawn by their height on the screen: the lower, the nearer.
inline int unitZOrder(const engine::Vec2& position) {
    return static_cast<int>(1136.f - position.y);
}

}  // namespace final_stage_layout
