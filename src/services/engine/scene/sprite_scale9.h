#pragma once
// A nine-slice sprite: a picture cut by its cap insets into corners, edges and centre, drawn at any size.
// Corners keep their size, edges stretch along one axis, the centre along both. When the target size is
// smaller than the two caps of an axis together, those caps shrink in proportion and the centre vanishes.
//
// Cap insets are the centre slice as a rectangle in the picture's pixels, origin at its top-left (as
// texture rectangles are). A zero-sized rectangle means the middle third on both axes. The content size
// (setPreferredSize) is the drawn size; it starts as the picture's size. Trimming of sheet frames is not
// applied: the slices cover the frame's stored rectangle. Default anchor (0.5, 0.5).

#include <string>

#include "services/engine/assets/sprite_frame.h"
#include "services/engine/render/draw_list.h"
#include "services/engine/scene/node.h"

namespace engine {

class Scale9Sprite : public Node {
  public:
    // From a picture file (resolved through FileUtils); nothing when it is missing or not a PNG.
    static Scale9Sprite* create(const std::string& filename, const Rect& capInsets = Rect());
    // From a frame of the SpriteFrameCache; nothing (logged) when it is missing.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    // Nothing (logged) without a frame.
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());

    const char* getTypeName() const override { return "Scale9Sprite"; }

    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    // The picture's own size.
    const Size& getOriginalSize() const { return frame_->getRect().size; }
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }

    // Insets reaching outside the picture are logged and the old ones kept.
    void setCapInsets(const Rect& capInsets);
    // The insets in use (the middle third when none were given).
    const Rect& getCapInsets() const { return capInsets_; }

    void setBlendFunc(BlendMode blend) { blend_ = blend; }
    BlendMode getBlendFunc() const { return blend_; }

    // Appends up to nine quads (slices of zero size are left out).
    void draw(DrawList& list, const AffineTransform& world) const override;

  protected:
    Scale9Sprite() = default;
    bool init(SpriteFrame* frame, const Rect& capInsets);

  private:
    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
    BlendMode blend_ = BlendMode::NonPremultiplied;  // follows the texture until set

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

}  // namespace engine
