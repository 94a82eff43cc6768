#pragma once
// Looks at what the scene graph shows, as a player would see it: nodes by kind, name or tag, whether
// they are on screen, where they are and how big.

#include <functional>
#include <string>
#include <vector>

#include "services/engine/core/geometry.h"
#include "services/engine/scene/node.h"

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

}  // namespace velmora_testing
