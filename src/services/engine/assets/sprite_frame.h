#pragma once
// One picture inside a texture: the rectangle it occupies and how to place it.
//
// - rect: in texture pixels, origin at the texture's top-left corner; its size is the picture's size as
//   shown. A rotated frame is stored turned 90 degrees clockwise, so it covers rect.size.height x
//   rect.size.width pixels of the texture from rect.origin.
// - originalSize: the picture's size before transparent borders were trimmed away (the size a sprite
//   showing the frame takes).
// - offset: how far the trimmed rectangle's centre lies from the original picture's centre, in points,
//   y up.

#include "services/engine/assets/texture2d.h"
#include "services/engine/core/geometry.h"
#include "services/engine/core/ref.h"

namespace engine {

class SpriteFrame : public Ref {
  public:
    // The whole of `rect`, untrimmed and not rotated. Nothing (logged) without a texture or with a
    // negative size.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

  private:
    SpriteFrame() = default;
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

}  // namespace engine
