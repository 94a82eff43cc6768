/*
 * Fills a DrawQuad from a node's displayed state, a texture source and a local rectangle, and
 * picks the default blending by the texture's alpha.
 */
#include "services/engine/scene/textured_quad.h"

#include "services/engine/assets/texture2d.h"
#include "services/engine/scene/node.h"

namespace engine {

// A null texture counts as straight alpha, so a sprite without a frame can still be asked.
BlendMode defaultBlendFor(const Texture2D* texture) {
    return texture && texture->hasPremultipliedAlpha() ? BlendMode::Premultiplied
                                                       : BlendMode::NonPremultiplied;
}

DrawQuad makeTexturedQuad(const Node& node, const AffineTransform& world, const Rect& localRect,
                          const TexturedQuadSource& source, BlendMode blend) {
    DrawQuad quad;
    // Corners go min-min, max-min, min-max, max-max. Each is transformed by itself, so a rotated
    // or skewed node needs no further handling.
    quad.corners[0] = world.apply({localRect.getMinX(), localRect.getMinY()});
    quad.corners[1] = world.apply({localRect.getMaxX(), localRect.getMinY()});
    quad.corners[2] = world.apply({localRect.getMinX(), localRect.getMaxY()});
    quad.corners[3] = world.apply({localRect.getMaxX(), localRect.getMaxY()});
    quad.texture = source.texture;
    quad.textureRect = source.textureRect;
    quad.rotated = source.rotated;
    quad.color = Color4B(node.getDisplayedColor(), node.getDisplayedOpacity());
    quad.blend = blend;
    quad.programState = node.getProgramState();
    return quad;
}

}  // namespace engine
