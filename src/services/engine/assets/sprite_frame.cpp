/*
 * Makes sprite frames that hold a counted reference to their texture, so it stays alive while a
 * frame cut from it does. The short create describes an untrimmed, unrotated picture and hands it
 * to the full one, and init checks the texture and sizes before it stores anything.
 */
#include "services/engine/assets/sprite_frame.h"

#include "services/engine/core/log.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return create(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return createWithInit<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (!texture) {
        log("SpriteFrame: a frame needs a texture");
        return false;
    }
    // As negated comparisons these refuse NaN as well as negative sizes; a size of 0 passes.
    if (!(rect.size.width >= 0.f) || !(rect.size.height >= 0.f) || !(originalSize.width >= 0.f) ||
        !(originalSize.height >= 0.f)) {
        log("SpriteFrame: refused a frame of size %g x %g (original %g x %g); sizes must not be negative",
            rect.size.width, rect.size.height, originalSize.width, originalSize.height);
        return false;
    }
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

}  // namespace engine
