#include "story/dialogue_box.h"

#include <algorithm>

#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/language_manager.h"

namespace {

constexpr float kFontSize = 30.f;
// The text never takes more than this share of the width, and keeps a twentieth of it clear.
constexpr float kMaxTextShare = 0.7f;
constexpr float kTextMargin = 0.05f;

}  // namespace

DialogueBox* DialogueBox::create(const engine::Size& size, const std::string& character,
                                 const std::string& text, PortraitPosition position) {
    return engine::createWithInit<DialogueBox>(size, character, text, position);
}

bool DialogueBox::init(const engine::Size& size, const std::string& character, const std::string& text,
                       PortraitPosition position) {
    if (!Layout::init()) return false;
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    // The portrait is taller than the strip: only its lower part shows.
    setClippingEnabled(true);
    const bool left = position != PortraitPosition::Right;

    // A speaker without a portrait leaves the text its widest share.
    float portraitWidth = 0.f;
    if (engine::Sprite* portrait =
            engine::Sprite::createWithSpriteFrameName("Portraits/Medium/" + character + ".png")) {
        portrait->setAnchorPoint(engine::Vec2(left ? 0.f : 1.f, 0.f));
        portrait->setPosition(engine::Vec2(left ? 0.f : size.width, 0.f));
        addChild(portrait);
        portraitWidth = portrait->getContentSize().width;
    }

    const float share = std::min(1.f - portraitWidth / size.width, kMaxTextShare);
    const std::string font = LanguageManager::getInstance()->getFontName(FontType::Speech);
    engine::Label* line = engine::Label::createWithTTF(
        text, font, kFontSize, size.width * (share - kTextMargin),
        left ? engine::TextHAlignment::Left : engine::TextHAlignment::Right, engine::TextVAlignment::Center);
    if (!line) return false;
    line->enableOutline(engine::Color4B(0, 0, 0, 255), 1.f);
    const float textEdge = size.width * (1.f - share);
    line->setAnchorPoint(engine::Vec2(left ? 0.f : 1.f, 0.5f));
    line->setPosition(engine::Vec2(left ? textEdge : size.width - textEdge, size.height / 2.f));
    addChild(line);
    return true;
}
