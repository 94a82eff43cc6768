/*
 * Draws a panel's background and reports its clipping rectangle. The setters only store values,
 * which draw() and getClippingRect() read when they are called.
 */
#include "services/engine/ui/layout.h"

#include "services/engine/render/draw_list.h"

namespace engine {

namespace {

// Multiplies two 0 to 255 channels and divides by 255 * 255 to reach 0 to 1: 128 tinted by 128
// gives about 0.25.
Color4F tinted(const Color3B& color, const Color3B& tint, float alpha) {
    return Color4F(color.r * tint.r / 65025.f, color.g * tint.g / 65025.f, color.b * tint.b / 65025.f, alpha);
}

}  // namespace

Layout* Layout::create() {
    return createWithInit<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2());
    ignoreContentAdaptWithSize(false);
    return true;
}

// Stores the colours without switching the type, so they show only while the type is GRADIENT.
void Layout::setBackGroundColor(const Color3B& startColor, const Color3B& endColor) {
    gradientStart_ = startColor;
    gradientEnd_ = endColor;
}

bool Layout::getClippingRect(Rect& worldRect) const {
    // worldRect is left as it was when clipping is off.
    if (!clippingEnabled_) return false;
    const Size& size = getContentSize();
    worldRect = getNodeToWorldTransform().applyToRect(Rect(0.f, 0.f, size.width, size.height));
    return true;
}

// The background as two triangles, so a gradient is one colour per corner.
void Layout::draw(DrawList& list, const AffineTransform& world) const {
    const Size& size = getContentSize();
    // Both opacities run to 255, so the same divisor applies: 128 on a fully opaque panel gives
    // about 0.5.
    const float alpha = backgroundOpacity_ * getDisplayedOpacity() / 65025.f;
    if (backgroundType_ == BackGroundColorType::NONE || alpha <= 0.f || size.width <= 0.f ||
        size.height <= 0.f)
        return;
    const bool solid = backgroundType_ == BackGroundColorType::SOLID;
    const Color4F top = tinted(solid ? backgroundColor_ : gradientStart_, getDisplayedColor(), alpha);
    const Color4F bottom = tinted(solid ? backgroundColor_ : gradientEnd_, getDisplayedColor(), alpha);
    const Vec2 lowerLeft = world.apply({0.f, 0.f});
    const Vec2 lowerRight = world.apply({size.width, 0.f});
    const Vec2 upperLeft = world.apply({0.f, size.height});
    const Vec2 upperRight = world.apply({size.width, size.height});
    DrawTriangles triangles;
    triangles.vertices = {lowerLeft, lowerRight, upperLeft, upperLeft, lowerRight, upperRight};
    // Colours pair with the vertices by position, so both lists must change together: lower
    // corners take bottom, upper corners take top.
    triangles.colors = {bottom, bottom, top, top, bottom, top};
    list.addTriangles(std::move(triangles), this);
}

}  // namespace engine
