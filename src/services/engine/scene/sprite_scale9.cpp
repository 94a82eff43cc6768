/*
 * Draws a picture as a grid of three by three slices. init stores the frame first and then the cap
 * insets, which later calls may replace if they fit the picture. On each draw the insets, the
 * picture's size and the content size are cut into three spans per axis by cutAxis, and each pair
 * of spans gives one quad. Nothing is cached between draws, so a new size or new insets show on
 * the next one.
 */
#include "services/engine/scene/sprite_scale9.h"

#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/assets/texture_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/textured_quad.h"

namespace engine {

namespace {

// One axis of the cut: where the three slices lie in the picture and in the drawn size.
struct AxisCut {
    float source[4];  // picture edges: 0, first cap end, centre end, length
    float target[4];  // drawn edges
};

// For a length of 30 with a cap and a centre of 10 each, drawn at 100, the source edges are 0, 10,
// 20, 30 and the target edges 0, 10, 90, 100. Drawn at 10, the caps of 20 are halved: the target
// edges become 0, 5, 5, 10 and the centre has no width.
AxisCut cutAxis(float capStart, float centre, float length, float drawn) {
    float first = capStart;
    float last = length - capStart - centre;
    const float caps = first + last;
    // The second test keeps the division off zero when there are no caps and the drawn size is
    // negative.
    if (caps > drawn && caps > 0.f) {
        first *= drawn / caps;
        last *= drawn / caps;
    }
    // The source keeps the full caps even when the drawn ones shrink, so a whole cap is squeezed
    // rather than cropped.
    return AxisCut{{0.f, capStart, capStart + centre, length}, {0.f, first, drawn - last, drawn}};
}

Rect middleThird(const Size& size) {
    return Rect(size.width / 3.f, size.height / 3.f, size.width / 3.f, size.height / 3.f);
}

// Edges may touch the picture's border, so a cap of zero width is allowed.
bool insetsFit(const Rect& insets, const Size& size) {
    return insets.getMinX() >= 0.f && insets.getMinY() >= 0.f && insets.size.width >= 0.f &&
           insets.size.height >= 0.f && insets.getMaxX() <= size.width && insets.getMaxY() <= size.height;
}

// The slice (picture pixels from the frame's top-left) in texture pixels, following the frame's rotation.
Rect sliceInTexture(const SpriteFrame& frame, const Rect& slice) {
    // The frame's size is that of the upright picture. For a rotated 40 x 20 frame at (100, 50),
    // the stored region is 20 wide and 40 tall; the slice (0, 0, 10 x 5) starts at x = 100 + 20 -
    // 5 = 115 and y = 50. Its size stays upright as well, and the quad's rotated flag tells how it
    // lies.
    const Rect& rect = frame.getRect();
    if (!frame.isRotated()) return Rect(rect.origin + slice.origin, slice.size);
    // Stored turned clockwise: the picture's top edge is the stored region's right edge.
    return Rect(rect.origin.x + rect.size.height - slice.getMaxY(), rect.origin.y + slice.origin.x,
                slice.size.width, slice.size.height);
}

}  // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithSpriteFrame(SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize())),
                                 capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Scale9Sprite: no sprite frame '%s' in the frame cache; load its sprite sheet first",
            name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return createWithInit<Scale9Sprite>(frame, capInsets);
}

bool Scale9Sprite::init(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        log("Scale9Sprite: cannot be made without a sprite frame");
        return false;
    }
    // Must come before setCapInsets, which reads the picture's size through frame_.
    frame_ = frame;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(frame->getRect().size);
    blend_ = defaultBlendFor(frame->getTexture());
    // Set beforehand so that insets rejected by setCapInsets leave the middle third in place.
    capInsets_ = middleThird(frame->getRect().size);
    setCapInsets(capInsets);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    const Size& size = getOriginalSize();
    // The default argument Rect() lands here. With just one side zero the insets are used as
    // given, and that axis has no centre slice.
    if (capInsets.size.width == 0.f && capInsets.size.height == 0.f) {
        capInsets_ = middleThird(size);
        return;
    }
    if (!insetsFit(capInsets, size)) {
        log("Scale9Sprite: cap insets (%g, %g, %g x %g) reach outside the %g x %g picture; kept the old ones",
            capInsets.origin.x, capInsets.origin.y, capInsets.size.width, capInsets.size.height, size.width,
            size.height);
        return;
    }
    capInsets_ = capInsets;
}

void Scale9Sprite::draw(DrawList& list, const AffineTransform& world) const {
    if (getDisplayedOpacity() == 0) return;
    const Size& picture = getOriginalSize();
    const Size& drawn = getContentSize();
    const AxisCut across = cutAxis(capInsets_.origin.x, capInsets_.size.width, picture.width, drawn.width);
    // Picture rows run from the top, drawn rows from the bottom: row 0 of the picture is drawn highest.
    const AxisCut down = cutAxis(capInsets_.origin.y, capInsets_.size.height, picture.height, drawn.height);
    for (int row = 0; row < 3; ++row) {
        const float sourceTop = down.source[row];
        const float sourceHeight = down.source[row + 1] - sourceTop;
        // Flips the row into upward coordinates: at a drawn height of 100 with a top cap of 10,
        // row 0 has its top at 100 and its rectangle starts at 90.
        const float targetTop = drawn.height - down.target[row];
        const float targetHeight = down.target[row + 1] - down.target[row];
        for (int column = 0; column < 3; ++column) {
            const float sourceLeft = across.source[column];
            const float sourceWidth = across.source[column + 1] - sourceLeft;
            const float targetLeft = across.target[column];
            const float targetWidth = across.target[column + 1] - targetLeft;
            // Drops slices with nothing to sample or to cover, such as the centre once the caps
            // fill an axis.
            if (sourceWidth <= 0.f || sourceHeight <= 0.f || targetWidth <= 0.f || targetHeight <= 0.f)
                continue;
            const Rect slice(sourceLeft, sourceTop, sourceWidth, sourceHeight);
            const Rect target(targetLeft, targetTop - targetHeight, targetWidth, targetHeight);
            list.addQuad(
                makeTexturedQuad(*this, world, target,
                                 {frame_->getTexture(), sliceInTexture(*frame_, slice), frame_->isRotated()},
                                 blend_),
                this);
        }
    }
}

}  // namespace engine
