#pragma once
// Pieces both closing paths of the final stage build from: the black full-screen covers and the big
// closing word on them.

#include <functional>
#include <string>

#include "services/engine/core/geometry.h"

namespace engine {
class LayerColor;
class Node;
}  // namespace engine

namespace final_ending {

// The design screen the ending covers.
constexpr float kScreenWidth = 640.f;
constexpr float kScreenHeight = 1136.f;
constexpr engine::Vec2 kScreenCentre{kScreenWidth / 2.f, kScreenHeight / 2.f};
// Over the cut-scene's black cover: the teacher's panel, the shots and the last words.
constexpr int kOverCoverZOrder = 1136;

// A black layer over the whole design screen, transparent at first, whose opacity reaches its children
// (a word added to it shows only as far as the cover does).
engine::LayerColor* createBlackCover();

// From now on `layer` takes every touch that reaches it, so nothing beneath hears one, and runs
// `onRelease` when a touch it took ends.
void takeTouches(engine::Node* layer, std::function<void()> onRelease);

// The localised word of `key` in the middle of `layer`, large and white ("game_over", "game_clear").
void addClosingWord(engine::Node* layer, const std::string& key);

}  // namespace final_ending
