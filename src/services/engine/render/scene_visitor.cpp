/*
 * Walks a node tree recursively, handing each node's world transform down to its children and
 * collecting commands in one shared list.
 */
#include "services/engine/render/scene_visitor.h"

#include "services/engine/render/draw_list.h"
#include "services/engine/scene/node.h"

namespace engine {

void SceneVisitor::visit(const Node& node, DrawList& list, const AffineTransform& parentToWorld) {
    if (!node.isVisible()) return;
    const AffineTransform world = parentToWorld.concat(node.getNodeToParentTransform());
    Rect clip;
    const bool clips = node.getClippingRect(clip);
    if (clips) list.pushClip(clip, &node);

    const auto& children = node.getChildren();
    size_t i = 0;
    // Needs children sorted by z-order: with -1, 0, 2 this stops at index 1, where the later loop
    // resumes.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(*children[i], list, world);
    node.draw(list, world);
    for (; i < children.size(); ++i) visit(*children[i], list, world);

    if (clips) list.popClip(&node);
}

}  // namespace engine
