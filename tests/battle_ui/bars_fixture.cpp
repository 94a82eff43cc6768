/*
 * Extends the effects' set-up with the portraits sheet and a touch probe on layer_ that records in
 * probed_ where each touch begins, and looks up texts and font names through the language manager.
 */
#include "bars_fixture.h"

#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/director.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/event/touch.h"
#include "services/language_manager.h"

void BarsTest::SetUp() {
    EffectsTest::SetUp();
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "spritemaps/PortraitsSpriteMap-0001.plist"));
    engine::EventListenerTouchOneByOne* probe = engine::EventListenerTouchOneByOne::create();
    probe->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        probed_.push_back(touch->getLocation());
        return true;
    };
    // Listeners tied to nodes hear a touch from the topmost node down, so bars drawn over layer_
    // come before the probe.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(probe,
                                                                                                  layer_);
}

std::string BarsTest::text(const std::string& key) {
    return LanguageManager::getInstance()->getStringForKey(key);
}

std::string BarsTest::font(FontType type) {
    return LanguageManager::getInstance()->getFontName(type);
}
