#pragma once
// Building the DrawQuad of a textured rectangle in a node's own space, shared by the sprite kinds.

#include "services/engine/core/geometry.h"
#include "services/engine/render/draw_list.h"

namespace engine {

class Node;

struct TexturedQuadSource {
    const Texture2D* texture = nullptr;
    // In texture pixels, as DrawQuad describes it.
    Rect textureRect;
    bool rotated = false;
};

// How a texture's colours blend unless a node chooses: premultiplied textures as premultiplied, the
// rest (PNG files) as straight alpha.
BlendMode defaultBlendFor(const Texture2D* texture);

// A quad over `localRect` (node space) mapped to the world by `world`, coloured and blended as `node`
// is displayed, with the node's program state.
DrawQuad makeTexturedQuad(const Node& node, const AffineTransform& world, const Rect& localRect,
                          const TexturedQuadSource& source, BlendMode blend);

}  // namespace engine
