/*
 * Announces waves with one panel that is built once and used again. Creation leaves it invisible
 * at the screen's centre with an empty text; each announcement then writes the number and plays a
 * fade on the panel. The panel is not removed afterwards, it only returns to zero opacity.
 */
#include "battle_ui/spawn_label.h"

#include <string>

#include "battle_ui/visual_extras.h"
#include "services/engine/action/actions.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"
#include "services/font_type.h"
#include "services/language_manager.h"

namespace {

constexpr engine::Size kPanelSize{300.f, 150.f};
constexpr float kFadeSeconds = 0.3f;
constexpr float kHoldSeconds = 1.f;

}  // namespace

SpawnLabel* SpawnLabel::create() {
    return engine::createWithInit<SpawnLabel>();
}

bool SpawnLabel::init() {
    if (!Layout::init()) return false;
    setContentSize(kPanelSize);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setPosition(VisualExtras::kScreenCentre);
    // The fades change only the panel's own opacity; without cascading the text would not fade
    // with it.
    setCascadeOpacityEnabled(true);
    setOpacity(0);

    const std::string font = LanguageManager::getInstance()->getFontName(FontType::Interface);
    text = engine::Label::createWithTTF("", font, 40.f);
    if (!text) return false;
    text->setColor(engine::Color3B::white());
    text->enableOutline(engine::Color4B(0, 0, 0, 255), 1.f);
    text->setPosition(engine::Vec2(kPanelSize.width / 2.f, kPanelSize.height / 2.f));
    addChild(text);
    return true;
}

void SpawnLabel::showWave(int number) {
    engine::log("Showing wave announcement: %i", number);
    text->setString(LanguageManager::getInstance()->getStringForKey("label_wave") + " " +
                    std::to_string(number));
    // A new wave cuts the last announcement short.
    stopAllActions();
    // The whole run takes 0.3 + 1 + 0.3 = 1.6 s. Without the stop above, an older sequence still
    // running would fade the panel out during the new announcement.
    runAction(engine::Sequence::create({engine::FadeIn::create(kFadeSeconds),
                                        engine::DelayTime::create(kHoldSeconds),
                                        engine::FadeOut::create(kFadeSeconds)}));
}
