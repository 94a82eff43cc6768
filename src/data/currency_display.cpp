/*
 * Builds a fixed-height panel with an icon and a count label the first time getPanel is called,
 * then hands out that same panel. Both pointers are filled by build, so showCount and detach do
 * nothing until then.
 */
#include "data/currency_display.h"

#include <utility>

#include "services/engine/scene/sprite.h"
#include "services/language_manager.h"

namespace {

constexpr float kPanelHeight = 50.f;
constexpr float kCountFontSize = 20.f;

}  // namespace

CurrencyDisplay::CurrencyDisplay(float width, std::string iconFrame, float countOffsetX)
    : width_(width), iconFrame_(std::move(iconFrame)), countOffsetX_(countOffsetX) {}

engine::Layout* CurrencyDisplay::getPanel() {
    if (!isBuilt()) build();
    return panel_.get();
}

void CurrencyDisplay::build() {
    panel_ = engine::Layout::create();
    panel_->setContentSize(engine::Size(width_, kPanelHeight));

    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(iconFrame_)) {
        icon->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        // With a width of 100 the icon ends at x 49, and a count offset of 1 starts the number at
        // x 51, leaving a 2 unit gap around the middle.
        icon->setPosition(width_ / 2.f - 1.f, kPanelHeight / 2.f);
        panel_->addChild(icon);
    }

    const std::string font = LanguageManager::getInstance()->getFontName(FontType::General);
    count_ = engine::Label::createWithTTF("", font, kCountFontSize);
    count_->setTextColor(engine::Color4B(0, 0, 0, 255));
    count_->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    count_->setPosition(width_ / 2.f + countOffsetX_, kPanelHeight / 2.f);
    panel_->addChild(count_.get());
}

void CurrencyDisplay::showCount(int value) {
    if (count_) count_->setString(std::to_string(value));
}

void CurrencyDisplay::detach() {
    if (panel_) panel_->removeFromParentAndCleanup(false);
}
