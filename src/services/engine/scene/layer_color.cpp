/*
 * Turns a content size and the node's displayed colour and opacity into one quad on the draw list.
 * The colour factories and init end in the three-argument initWithColor, which checks the size
 * before it changes the node. draw reads size and colour afresh on each call, so later changes
 * need no rebuild.
 */
#include "services/engine/scene/layer_color.h"

#include "services/engine/core/director.h"
#include "services/engine/render/draw_list.h"

namespace engine {

LayerColor* LayerColor::create() {
    return createWithInit<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size size = Director::getInstance()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The negated form also refuses NaN, which fails each comparison. Zero passes, and draw then
    // adds nothing.
    if (!(width >= 0.f) || !(height >= 0.f)) return false;
    setContentSize(Size(width, height));
    setColor4B(color);
    return true;
}

void LayerColor::setColor4B(const Color4B& color) {
    setColor(color.rgb());
    setOpacity(color.a);
}

}  // namespace engine

namespace engine {

void LayerColor::draw(DrawList& list, const AffineTransform& world) const {
    const Size& size = getContentSize();
    if (getDisplayedOpacity() == 0 || size.width <= 0.f || size.height <= 0.f) return;
    DrawQuad quad;
    quad.corners[0] = world.apply({0.f, 0.f});
    quad.corners[1] = world.apply({size.width, 0.f});
    quad.corners[2] = world.apply({0.f, size.height});
    quad.corners[3] = world.apply({size.width, size.height});
    // The displayed values already include what cascading parents multiplied in; getColor4B
    // returns the node's own values instead.
    quad.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    quad.blend = BlendMode::NonPremultiplied;
    quad.programState = getProgramState();
    list.addQuad(quad, this);
}

}  // namespace engine
