/*
 * Builds the stamina panel from draw nodes and labels on the first request and from then on only
 * redraws the fill and rewrites the value text. getPanel() has to run once before show() has any
 * effect. The panel, the fill and the value are held by counted references, so detach() can take
 * the panel out of one scene and a later scene can attach the same nodes again.
 */
#include "data/stamina_bar.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "services/language_manager.h"

namespace {

constexpr float kFontSize = 23.f;
// The other children keep the default order 0, so the outline is drawn over the fill although it
// is added first.
constexpr int kOutlineZOrder = 10;
const engine::Color4B kOutlineColor(0, 0, 0, 255);
const engine::Color4B kBackgroundColor(46, 89, 21, 255);
const engine::Color4B kFillColor(107, 207, 49, 255);

engine::Label* makeBarLabel(const std::string& text, const engine::Vec2& anchor,
                            const engine::Vec2& position) {
    const std::string font = LanguageManager::getInstance()->getFontName(FontType::General);
    engine::Label* label = engine::Label::createWithTTF(text, font, kFontSize);
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 1.f);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

}  // namespace

engine::Layout* StaminaBar::getPanel() {
    if (!isBuilt()) build();
    return panel_.get();
}

void StaminaBar::build() {
    const engine::Vec2 origin(0.f, 0.f);
    const engine::Vec2 corner(kWidth, kHeight);

    panel_ = engine::Layout::create();
    panel_->setContentSize(engine::Size(kWidth, kHeight));
    panel_->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    panel_->setPosition(320.f, 108.f);

    engine::DrawNode* outline = engine::DrawNode::create();
    outline->drawRect(origin, corner, engine::Color4F(kOutlineColor));
    panel_->addChild(outline, kOutlineZOrder);

    engine::DrawNode* background = engine::DrawNode::create();
    background->drawSolidRect(origin, corner, engine::Color4F(kBackgroundColor));
    panel_->addChild(background);

    fill_ = engine::DrawNode::create();
    panel_->addChild(fill_.get());

    panel_->addChild(makeBarLabel(LanguageManager::getInstance()->getStringForKey("stamina"),
                                  engine::Vec2(0.f, 0.5f), engine::Vec2(30.f, 14.f)));
    // Anchored on its right, so longer numbers grow to the left and the right edge stays put.
    value_ = makeBarLabel("", engine::Vec2(1.f, 0.5f), engine::Vec2(355.f, 14.f));
    panel_->addChild(value_.get());
}

void StaminaBar::show(int current, int max, int percentLeft) {
    if (!isBuilt()) return;
    // Three ints of at most 11 characters each, four separators and the terminator need 38 bytes.
    char text[64];
    if (current < max) {
        std::snprintf(text, sizeof(text), "%i/%i (%i)", current, max, percentLeft);
        value_->setScale(0.8f);
    } else {
        std::snprintf(text, sizeof(text), "%i/%i", current, max);
        value_->setScale(1.0f);
    }
    value_->setString(text);

    // Stamina given above the maximum would otherwise draw the fill past the end of the bar.
    const float fraction =
        max > 0 ? std::min(static_cast<float>(current) / static_cast<float>(max), 1.f) : 0.f;
    // A draw node keeps its earlier shapes, so without the clear an older, wider fill would stay
    // visible after stamina drops. With 30 of 120 the fill is 0.25 x 385 = 96.25 wide.
    fill_->clear();
    fill_->drawSolidRect(engine::Vec2(0.f, 0.f), engine::Vec2(kWidth * fraction, kHeight),
                         engine::Color4F(kFillColor));
}

void StaminaBar::detach() {
    if (panel_) panel_->removeFromParentAndCleanup(false);
}
