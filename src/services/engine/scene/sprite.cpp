/*
 * The factories turn a file, a texture or a cached name into a SpriteFrame and hand it to an init
 * function, which sets the anchor and then the frame. That frame is the shared state: it sets the
 * content size, supplies the texture and the default blending, and is what draw() places and turns
 * into one quad. A frame that cannot be found ends in a null sprite from most factories, while the
 * setters keep the current picture.
 */
#include "services/engine/scene/sprite.h"

#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/assets/texture_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/textured_quad.h"

namespace engine {

namespace {

// Allocates a sprite and runs one of its init functions: the autoreleased sprite, or nothing.
template <typename Initialise>
Sprite* makeSprite(Sprite* sprite, Initialise initialise) {
    if (initialise(*sprite)) {
        sprite->autorelease();
        return sprite;
    }
    // Until autorelease() the new sprite belongs to this function, so a failed init must delete it
    // here.
    delete sprite;
    return nullptr;
}

// The texture is dereferenced at once, so callers check it for null first.
SpriteFrame* wholeTextureFrame(Texture2D* texture) {
    return SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize()));
}

}  // namespace

Sprite* Sprite::create() {
    return createWithInit<Sprite>();
}

Sprite* Sprite::create(const std::string& filename) {
    return makeSprite(new Sprite(), [&filename](Sprite& s) { return s.initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    // Checked here so that a picture that did not load returns null without createWithTexture's
    // log line.
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) {
        log("Sprite: createWithTexture was given no texture");
        return nullptr;
    }
    return createWithSpriteFrame(wholeTextureFrame(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) {
        log("Sprite: createWithTexture was given no texture");
        return nullptr;
    }
    return createWithSpriteFrame(SpriteFrame::create(texture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite(new Sprite(), [frame](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite(new Sprite(), [&name](Sprite& s) { return s.initWithSpriteFrameName(name); });
}

Sprite* Sprite::createShowingFrame(const std::string& name) {
    Sprite* sprite = create();
    // A missing name leaves frame_ null and the size unset, yet the sprite is still returned.
    sprite->setSpriteFrame(name);
    return sprite;
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: cannot be made without a sprite frame");
        return false;
    }
    if (!init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame '%s' in the frame cache; load its sprite sheet first", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture && initWithSpriteFrame(wholeTextureFrame(texture));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: setSpriteFrame was given no frame; the sprite keeps its picture");
        return;
    }
    frame_ = frame;
    // The untrimmed size is used, so frames trimmed differently but with equal original sizes
    // leave the node's size alone.
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame '%s' in the frame cache; the sprite keeps its picture", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setTextureRect(const Rect& rect) {
    if (!frame_) {
        log("Sprite: setTextureRect on a sprite without a texture; give it a frame first");
        return;
    }
    // The new rectangle is cut from the whole texture, not from the rectangle now shown; if no
    // frame can be made, the old one stays.
    if (SpriteFrame* frame = SpriteFrame::create(frame_->getTexture(), rect)) setSpriteFrame(frame);
}

void Sprite::setBlendFunc(BlendMode blend) {
    blend_ = blend;
    blendChosen_ = true;
}

BlendMode Sprite::getBlendFunc() const {
    // Worked out on each call, so until a mode is chosen a new frame with another kind of texture
    // changes the blending too.
    return blendChosen_ ? blend_ : defaultBlendFor(getTexture());
}

void Sprite::draw(DrawList& list, const AffineTransform& world) const {
    if (!frame_ || getDisplayedOpacity() == 0) return;
    const Rect& rect = frame_->getRect();
    if (rect.size.width <= 0.f || rect.size.height <= 0.f) return;
    // The trimmed picture sits at the content's centre moved by the frame's offset, mirrored with a flip.
    const Vec2& offset = frame_->getOffset();
    const Size& content = getContentSize();
    // With content 100 wide, a trimmed rectangle 60 wide and offset 5, x is 20 + 5 = 25, leaving
    // 15 free on the right; flipped, x is 20 - 5 = 15, leaving 25, so the margins swap.
    const float x = (content.width - rect.size.width) * 0.5f + (flippedX_ ? -offset.x : offset.x);
    const float y = (content.height - rect.size.height) * 0.5f + (flippedY_ ? -offset.y : offset.y);
    DrawQuad quad = makeTexturedQuad(*this, world, Rect(Vec2(x, y), rect.size),
                                     {frame_->getTexture(), rect, frame_->isRotated()}, getBlendFunc());
    // makeTexturedQuad knows nothing of flips, so they are added to the finished quad; the corners
    // stay as they are.
    quad.flipX = flippedX_;
    quad.flipY = flippedY_;
    list.addQuad(quad, this);
}

}  // namespace engine
