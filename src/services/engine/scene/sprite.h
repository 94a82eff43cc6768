#pragma once
// A node that shows one sprite frame (a picture from a sheet or a whole picture file).
//
// - Its content size is the shown frame's original size, and follows every frame change.
// - The default anchor is the centre (0.5, 0.5).
// - An empty sprite (create()) shows nothing until it is given a frame; animations can still run on it.
// - Flips mirror the picture inside the same rectangle (a trimmed frame's offset is mirrored too); the
//   DrawQuad carries them as flags.
// - Blending follows the texture (premultiplied textures blend as premultiplied, PNG files as straight
//   alpha) until setBlendFunc chooses.
// - draw() appends one DrawQuad: the frame's trimmed rectangle placed at the content's centre plus the
//   frame's offset, in world corners, with the texture rectangle, rotation, flips, displayed colour and
//   opacity, blend and program state. Nothing is drawn without a frame or at displayed opacity 0.

#include <string>

#include "services/engine/assets/sprite_frame.h"
#include "services/engine/render/draw_list.h"
#include "services/engine/scene/node.h"

namespace engine {

class Sprite : public Node {
  public:
    // An empty sprite.
    static Sprite* create();
    // The whole picture file (resolved through FileUtils); nothing when it is missing (not logged: callers
    // probe numbered pictures) or not a PNG.
    static Sprite* create(const std::string& filename);
    // A rectangle of the picture file, in its pixels from the top-left.
    static Sprite* create(const std::string& filename, const Rect& rect);
    // The whole texture, or a rectangle of it; nothing (logged) without a texture.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    // Nothing (logged) without a frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The frame of that name in the SpriteFrameCache; nothing (logged) when it is missing.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    // The frame of that name, or else an empty sprite (the missing frame logged), for callers that lay
    // out around the picture and go on without it.
    static Sprite* createShowingFrame(const std::string& name);

    const char* getTypeName() const override { return "Sprite"; }

    // Shows `frame`; the content size becomes its original size. A null frame is logged and the sprite
    // keeps what it shows.
    void setSpriteFrame(SpriteFrame* frame);
    // The frame of that name from the SpriteFrameCache; a missing name is logged and changes nothing.
    void setSpriteFrame(const std::string& name);
    // The frame shown, or nothing for an empty sprite.
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

    // Shows another rectangle (texture pixels, from the top-left) of the current texture, untrimmed and not
    // rotated; the content size becomes its size. Logged and ignored on an empty sprite.
    void setTextureRect(const Rect& rect);
    // The shown rectangle in texture pixels (zero for an empty sprite).
    Rect getTextureRect() const { return frame_ ? frame_->getRect() : Rect(); }
    bool isTextureRectRotated() const { return frame_ && frame_->isRotated(); }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(BlendMode blend);
    BlendMode getBlendFunc() const;

    void draw(DrawList& list, const AffineTransform& world) const override;

  protected:
    Sprite() = default;
    bool init() override;
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);
    virtual bool initWithFile(const std::string& filename);

  private:
    RefPtr<SpriteFrame> frame_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool blendChosen_ = false;
    BlendMode blend_ = BlendMode::NonPremultiplied;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

}  // namespace engine
