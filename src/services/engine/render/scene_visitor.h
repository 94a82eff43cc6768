#pragma once
// The one walk of a scene graph that every renderer back end shares: it turns a subtree into the frame's
// draw commands in drawing order.
//
// Order: a node's children are taken by local z-order, equal z keeping their order of arrival; children
// with z < 0 are drawn before the node itself, the rest after it. An invisible node is skipped with its
// whole subtree. World transforms are concatenated on the way down. A node that clips its children
// (Node::getClippingRect) has a PushClip before its subtree's commands and a PopClip after them; its own
// drawing lies inside that rectangle as well, so it is clipped with them.

#include "services/engine/core/geometry.h"

namespace engine {

class DrawList;
class Node;

class SceneVisitor {
  public:
    // Appends what `node` and its visible descendants show to `list`. `parentToWorld` maps the node's
    // parent space to world space: the identity for a scene, or a render target's canvas.
    static void visit(const Node& node, DrawList& list,
                      const AffineTransform& parentToWorld = AffineTransform());
};

}  // namespace engine
