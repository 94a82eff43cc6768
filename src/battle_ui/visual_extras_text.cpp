// Bubbles, notices and flying numbers.

#include "battle_ui/effect_support.h"
#include "battle_ui/visual_extras.h"
#include "services/engine/action/actions.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/layout.h"
#include "services/font_type.h"
#include "services/language_manager.h"

namespace {

constexpr const char* kBubblePanel = "Interface/Box/alert_bg.png";
constexpr const char* kNumberFont = "fonts/dmg_numbers.fnt";
constexpr engine::Color3B kNormalDamage{99, 39, 255};

// The number starts 30 above `point` and for 1 s hops up and to the right while it fades. For a
// point (100, 200) it goes from (100, 230) to (120, 250) and is then removed.
void addFlyingNumber(engine::Node* parent, const std::string& text, const engine::Vec2& point,
                     const engine::Color3B& colour, float scale) {
    if (!effects::present(parent, "a parent", "A flying number")) return;
    engine::Label* label = engine::Label::createWithBMFont(kNumberFont, text);
    if (!label) {
        engine::log("VisualExtras: the number font \"%s\" cannot be read; \"%s\" is not shown.", kNumberFont,
                    text.c_str());
        return;
    }
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(point + engine::Vec2(0.f, 30.f));
    label->setColor(colour);
    label->setScale(scale);
    parent->addChild(label, VisualExtras::kEffectZOrder);
    label->runAction(engine::Sequence::create(
        {engine::Spawn::create(
             {engine::JumpBy::create(1.f, engine::Vec2(20.f, 20.f), 10.f, 1), engine::FadeOut::create(1.f)}),
         engine::RemoveSelf::create()}));
}

}  // namespace

// The panel is a sibling of the speaker, placed once in the coordinates they share, so it does not
// follow a speaker that moves on.
void VisualExtras::showBubbleMessage(engine::Node* node, const std::string& text) {
    if (!effects::present(node, "a speaker", "A bubble")) return;
    engine::Node* parent = node->getParent();
    if (!effects::present(parent, "a parent of its speaker", "A bubble")) return;
    engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName(kBubblePanel);
    if (!panel) return;
    // With the anchor in the lower left corner, the bubble extends up and to the right from the
    // point 50 above the speaker's position.
    panel->setAnchorPoint(engine::Vec2(0.f, 0.f));
    panel->setPosition(node->getPosition() + engine::Vec2(0.f, 50.f));
    // The fade runs on the panel only; the cascade carries it to the text.
    panel->setCascadeOpacityEnabled(true);

    const engine::Size size = panel->getContentSize();
    const std::string font = LanguageManager::getInstance()->getFontName(FontType::Speech);
    // The text wraps at 70 % of the panel's width, which leaves a margin at the sides. The panel
    // keeps its size however long the text is.
    engine::Label* label =
        engine::Label::createWithTTF(text, font, 20.f, size.width * 0.7f, engine::TextHAlignment::Center);
    // A label that cannot be made does not stop the bubble; the panel is then shown without text.
    if (label) {
        label->setColor(engine::Color3B::black());
        label->setPosition(engine::Vec2(size.width / 2.f, size.height * 0.66f));
        panel->addChild(label);
    }
    parent->addChild(panel, kEffectZOrder);
    panel->runAction(engine::Sequence::create(
        {engine::DelayTime::create(1.f), engine::FadeOut::create(0.3f), engine::RemoveSelf::create()}));
}

// The label is made first because the panel takes its size from the text; without a label nothing
// is shown.
void VisualExtras::showFadingMessage(engine::Node* node, const std::string& text) {
    if (!effects::present(node, "a node to show it in", "A fading notice")) return;
    const std::string font = LanguageManager::getInstance()->getFontName(FontType::General);
    engine::Label* label =
        engine::Label::createWithTTF(text, font, 30.f, 590.f, engine::TextHAlignment::Center);
    if (!label) return;
    const engine::Size textSize = label->getContentSize();

    engine::Layout* panel = engine::Layout::create();
    // 20 points of black on each side: a text of 200 x 30 gives a panel of 240 x 70. With the wrap
    // at 590, a full line makes it 630 wide, just inside the 640 of the design screen.
    panel->setContentSize(engine::Size(textSize.width + 40.f, textSize.height + 40.f));
    panel->setBackGroundColorType(engine::Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(engine::Color3B::black());
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The centre is taken in the coordinates of `node`, so the notice is centred on the screen
    // only if the node's origin is the screen's lower left corner.
    panel->setPosition(kScreenCentre);
    panel->setCascadeOpacityEnabled(true);
    // The middle of the panel: for the 200 x 30 text it is (120, 35), half of 240 x 70.
    label->setPosition(engine::Vec2(textSize.width / 2.f + 20.f, textSize.height / 2.f + 20.f));
    panel->addChild(label);
    node->addChild(panel, kNoticeZOrder);
    // The fade begins at once, with no time at full strength before it.
    panel->runAction(engine::Sequence::create({engine::FadeOut::create(1.f), engine::RemoveSelf::create()}));
}

void VisualExtras::addDamageText(engine::Node* parent, const std::string& text, const engine::Vec2& point,
                                 AttackTextType type) {
    // Any type other than Critical gets the normal colour and the smaller size.
    const bool critical = type == AttackTextType::Critical;
    addFlyingNumber(parent, text, point, critical ? engine::Color3B::red() : kNormalDamage,
                    critical ? 0.9f : 0.6f);
}

void VisualExtras::addHealingText(engine::Node* parent, const std::string& text, const engine::Vec2& point,
                                  AttackTextType type) {
    // Healing is green for every type, so a critical one differs by its size alone.
    addFlyingNumber(parent, text, point, engine::Color3B::green(),
                    type == AttackTextType::Critical ? 0.9f : 0.6f);
}
