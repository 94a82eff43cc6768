#pragma once
// Draws a frame's commands into an RGBA8 picture on the CPU: the software back end's core, shared by
// screenshots and render targets.
//
// - Geometry: `pointsToPixels` maps world points to picture coordinates (column, row from the picture's
//   first row). A pixel is covered when its centre lies inside a shape; shared edges of neighbouring
//   shapes belong to exactly one of them, so seams are neither doubled nor missed. No anti-aliasing.
// - Quads: their corners must form a parallelogram (every affine image of a rectangle does). A textured
//   quad samples its texture rectangle (nearest or bilinear, never reading outside that rectangle), with
//   rotated frames, flips, the tint colour times the texture and the opacity as alpha. A coverage quad
//   (glyphs) is its colour with the coverage as alpha, coverage rows running from the top like pictures.
//   A quad with neither is a flat colour.
// - Triangles: vertex colours interpolated across each triangle.
// - Clip rectangles (world) narrow drawing until popped; nested ones intersect.
// - Shader effects are chosen by the quad's program state (shader_effect.h).
// - Blending: colours are composed premultiplied. Texture pixels are premultiplied when sampled unless
//   the texture says they already are, so Premultiplied and NonPremultiplied quads both compose as
//   "source over" correctly here (the mode tells a GPU back end how colours arrive); Additive adds the
//   source to what is there. The picture is straight alpha before and after.

#include "services/engine/assets/image.h"
#include "services/engine/core/geometry.h"

namespace engine {

class DrawList;

enum class Sampling { Nearest, Bilinear };

struct RasterOptions {
    AffineTransform pointsToPixels;
    // Drawing is limited to this rectangle of pixels (columns and rows); an empty one means the whole
    // picture.
    int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
    Sampling sampling = Sampling::Bilinear;
};

// Draws every command of `list` over what `target` holds.
void rasterize(const DrawList& list, Image& target, const RasterOptions& options);

}  // namespace engine
