#pragma once
// One box of a characters bar, as the classroom battle's bar and the final stage's students bar both
// draw it: 80 x 90 (eight fill the 640-point bar), the frame, the character's small portrait, and a gauge
// along its bottom (a black outline over a gray groove, with the fill the bar draws).

#include <string>

#include "services/engine/core/geometry.h"

namespace engine {
class DrawNode;
class Layout;
class Node;
class Sprite;
}  // namespace engine

namespace character_box {

constexpr engine::Size kBarSize{640.f, 90.f};
constexpr engine::Size kSize{kBarSize.width / 8.f, kBarSize.height};

// The parts of a box the bar changes later.
struct Parts {
    engine::Layout* panel = nullptr;
    engine::Sprite* portrait = nullptr;
    engine::DrawNode* fill = nullptr;
};

// The bar's background picture, centred on `bar`.
void addBarBackground(engine::Node* bar);
// Box `index` of `bar` (its tag index + 1) showing the portrait of `key`.
Parts addBox(engine::Node* bar, int index, const std::string& key);
// Redraws the gauge's fill at `covered` (0..1) of its length in `colour`; nothing at 0.
void drawFill(engine::DrawNode* fill, float covered, const engine::Color4F& colour);

}  // namespace character_box
