/*
 * Styles a strip panel and shrinks an over-wide label. Both helpers read the node's size at the
 * moment of the call, so the panel must have its size, and the label its text, beforehand.
 */
#include "battle_ui/box_support.h"

#include "services/engine/render/draw_node.h"
#include "services/engine/scene/label.h"
#include "services/engine/ui/layout.h"

namespace strip_boxes {

namespace {

constexpr engine::Color3B kGradientBottom{117, 112, 108};
constexpr uint8_t kGradientOpacity = 153;
// Over everything the panel holds.
constexpr int kOutlineZOrder = 1;

}  // namespace

void decoratePanel(engine::Layout* panel) {
    panel->setBackGroundColorType(engine::Layout::BackGroundColorType::GRADIENT);
    panel->setBackGroundColor(engine::Color3B::black(), kGradientBottom);
    panel->setBackGroundColorOpacity(kGradientOpacity);
    engine::DrawNode* outline = engine::DrawNode::create();
    const engine::Size& size = panel->getContentSize();
    outline->drawRect(engine::Vec2(0.f, 0.f), engine::Vec2(size.width, size.height),
                      engine::Color4F(0.f, 0.f, 0.f, 1.f));
    panel->addChild(outline, kOutlineZOrder);
}

void fitToWidth(engine::Label* label, float maxWidth) {
    const float width = label->getContentSize().width;
    // The content size ignores the current scale, so repeated calls don't compound. A 200-point
    // label with a limit of 150 gets 0.75.
    label->setScale(width > maxWidth ? maxWidth / width : 1.f);
}

}  // namespace strip_boxes
