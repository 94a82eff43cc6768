#pragma once
// The screens a run looks for (the battle, the rewards screen, the hub, the stage map) are each a
// scene's own layer: one look at the scene's children finds them, cheaper every frame than a walk of
// the whole graph.

#include "services/engine/scene/scene.h"

// The scene's own layer of type T, or nothing (nothing too for no scene).
template <typename T>
T* layerOf(engine::Scene* scene) {
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    }
    return nullptr;
}

// Whether one of the scene's own layers is of one of the types.
template <typename... Layers>
bool showsLayerOf(engine::Scene* scene) {
    return ((layerOf<Layers>(scene) != nullptr) || ...);
}
