#pragma once
// Looks at what the scene graph shows, as a player would see it: nodes by kind, name or tag, whether
// they are on screen, where they are and how big.

#include <functional>
#include <string>
#include <vector>

#include "services/engine/core/geometry.h"
#include "services/engine/scene/node.h"

namespace engine {
class DrawNode;
class RenderTarget;
class Sprite;
}  // namespace engine

namespace velmora_testing {

// Every node under `root` (itself included) for which `match` answers true, in drawing order.
std::vector<engine::Node*> findAll(engine::Node* root, const std::function<bool(engine::Node*)>& match);

template <typename T>
std::vector<T*> findAllOfType(engine::Node* root) {
    std::vector<T*> found;
    for (engine::Node* node : findAll(root, [](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; })) {
        found.push_back(static_cast<T*>(node));
    }
    return found;
}

template <typename T>
T* findFirstOfType(engine::Node* root) {
    auto all = findAllOfType<T>(root);
    return all.empty() ? nullptr : all.front();
}

engine::Node* findByName(engine::Node* root, const std::string& name);
engine::Node* findByTag(engine::Node* root, int tag);

// In the running scene, visible with all its ancestors, and not fully transparent.
bool isShown(const engine::Node* node);
engine::Vec2 worldPosition(const engine::Node* node);
// The node's content rectangle in world (design) points.
engine::Rect worldBounds(const engine::Node* node);
engine::Vec2 worldCentre(const engine::Node* node);

// Whether the sprite shows the frame of that name in the sprite-frame cache.
bool showsFrame(const engine::Sprite* sprite, const std::string& frameName);

// Whether the node is drawn through a program whose effect is grayscale (an unusable look).
bool isDrawnGray(const engine::Node* node);

// What a label, a button's title or a text menu item shows; nothing for other nodes.
const std::string* shownText(const engine::Node* node);
// The node drawn last among the shown ones whose text reads `text` (the one a finger meets first), or
// nothing.
engine::Node* findShownText(engine::Node* root, const std::string& text);

// The rectangle a draw node's shapes cover, in its own space (empty when it shows nothing).
engine::Rect drawnBounds(const engine::DrawNode* node);
// The colour of the first shape a draw node shows (transparent black when it shows nothing).
engine::Color4F drawnColour(const engine::DrawNode* node);
// How long the capped line a draw node shows is: the shapes' extent along the line less their thickness
// across it; 0 for a dot or nothing. Bars (HP, gauges) are drawn as such lines.
float drawnLineLength(const engine::DrawNode* node);

// The world points, one every `stride` canvas pixels along both axes, where an off-screen canvas shown
// on screen has anything painted (alpha above 0), row by row from the canvas's bottom.
std::vector<engine::Vec2> paintedPoints(const engine::RenderTarget* canvas, int stride);

}  // namespace velmora_testing
