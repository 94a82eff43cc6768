#pragma once
// Sizing a ring picture to the circle it stands for.

#include "services/engine/scene/node.h"

// Scales `node` evenly so its width spans the circle of `radius`; leaves it alone when it has no width
// (its frames are missing), as dividing by it would make the scale infinite.
inline void spanRadius(engine::Node* node, float radius) {
    const float width = node->getContentSize().width;
    if (width > 0.f) node->setScale(2.f * radius / width);
}
