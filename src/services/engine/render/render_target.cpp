#include "services/engine/render/render_target.h"

#include <algorithm>

#include "services/engine/assets/sprite_frame.h"
#include "services/engine/assets/texture2d.h"
#include "services/engine/core/log.h"
#include "services/engine/render/scene_visitor.h"

namespace engine {

RenderTarget* RenderTarget::create(int width, int height) {
    return createWithInit<RenderTarget>(width, height);
}

bool RenderTarget::init(int width, int height) {
    if (width < 1 || height < 1 || width > Image::kMaxSide || height > Image::kMaxSide) {
        log("RenderTarget: size %d x %d refused; each side must be 1 to %d pixels", width, height,
            Image::kMaxSide);
        return false;
    }
    canvas_ = Image(width, height, Color4B(0, 0, 0, 0));
    setContentSize(Size(float(width), float(height)));
    sprite_ = Sprite::create();
    if (!sprite_) return false;
    sprite_->setAnchorPoint(Vec2(0.f, 0.f));
    addChild(sprite_.get());
    showCanvas();
    return getSprite()->getTexture() != nullptr;
}

void RenderTarget::begin() {
    if (inPass_) {
        log("RenderTarget: begin() during a pass; the pass goes on");
        return;
    }
    pass_.clear();
    inPass_ = true;
}

void RenderTarget::beginWithClear(const Color4B& color) {
    begin();
    fill(color);
}

void RenderTarget::clear(const Color4B& color) {
    if (inPass_) {
        log("RenderTarget: clear() during a pass is ignored; use beginWithClear");
        return;
    }
    fill(color);
    showCanvas();
}

void RenderTarget::visit(const Node& node) {
    if (!inPass_) {
        log("RenderTarget: visit() outside a pass is ignored; call begin() first");
        return;
    }
    SceneVisitor::visit(node, pass_);
}

void RenderTarget::end() {
    if (!inPass_) {
        log("RenderTarget: end() without begin() is ignored");
        return;
    }
    inPass_ = false;
    // Canvas points map to pixels one to one, rows counted from the bottom.
    RasterOptions options;
    options.sampling = sampling_;
    rasterize(pass_, canvas_, options);
    pass_.clear();
    showCanvas();
}

void RenderTarget::fill(const Color4B& color) {
    uint8_t* p = canvas_.data();
    const uint8_t value[4] = {color.r, color.g, color.b, color.a};
    for (size_t i = 0; i < canvas_.pixels().size(); i += 4) std::copy(value, value + 4, p + i);
}

void RenderTarget::showCanvas() {
    Texture2D* texture = Texture2D::createWithImage(canvas_);
    if (!texture) return;
    SpriteFrame* frame =
        SpriteFrame::create(texture, Rect(0, 0, float(canvas_.width()), float(canvas_.height())));
    if (frame) sprite_->setSpriteFrame(frame);
}

}  // namespace engine
