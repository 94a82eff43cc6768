/*
 * Builds the hidden black cover, the touch blocker and the centred word that an ending puts
 * together on one node. The functions share no state: a caller makes the cover, fades it in, then
 * adds touch handling and the word when its own timing calls for them.
 */
#include "final_stage/final_stage_ending_parts.h"

#include "services/engine/core/director.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/event/event_listener.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/layer_color.h"
#include "services/language_manager.h"

namespace final_ending {

namespace {

constexpr float kClosingWordSize = 50.f;

}  // namespace

engine::LayerColor* createBlackCover() {
    engine::LayerColor* cover =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), kScreenWidth, kScreenHeight);
    if (!cover) return nullptr;
    cover->setCascadeOpacityEnabled(true);
    cover->setOpacity(0);
    return cover;
}

void takeTouches(engine::Node* layer, std::function<void()> onRelease) {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; otherwise it would be neither swallowed nor followed to its
    // end.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // Runs for each claimed touch that ends, so a callback that must act once needs its own guard.
    listener->onTouchEnded = [onRelease = std::move(onRelease)](engine::Touch*, engine::Event*) {
        onRelease();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  layer);
}

void addClosingWord(engine::Node* layer, const std::string& key) {
    LanguageManager* language = LanguageManager::getInstance();
    engine::Label* word =
        engine::Label::createWithTTF(language->getStringForKey(key), language->getFontName(FontType::General),
                                     kClosingWordSize, 0.f, engine::TextHAlignment::Center);
    if (!word) return;
    word->setTextColor(engine::Color4B(255, 255, 255, 255));
    // This is (320, 568) in the layer's own coordinates.
    word->setPosition(kScreenCentre);
    layer->addChild(word);
}

}  // namespace final_ending
