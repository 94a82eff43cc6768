/*
 * Prepares the engine's shared services for a UI test, turns simple finger calls into touch phases
 * for the event dispatcher, and records what a widget hears. Set-up points the file search at the
 * built assets and gives each test its own temporary writable folder before the base fixture
 * starts. Tear-down undoes this by clearing or destroying the singletons, so nothing cached
 * carries over to the next test.
 */
#include "ui_test_support.h"

#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/assets/texture_cache.h"
#include "services/engine/core/director.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/text/font_resolver.h"
#include "services/engine/text/text_layout_cache.h"
#include "support/test_paths.h"

namespace ui_test {

using engine::Director;
using engine::EventTouch;

const char* name(TouchEventType type) {
    switch (type) {
        case TouchEventType::BEGAN:
            return "BEGAN";
        case TouchEventType::MOVED:
            return "MOVED";
        case TouchEventType::ENDED:
            return "ENDED";
        case TouchEventType::CANCELED:
            return "CANCELED";
    }
    return "?";
}

void EventLog::attach(engine::Widget* widget) {
    // The listener keeps a pointer to this log, so the log must stay where it is for as long as
    // the widget can receive touches. Moves are left out, so the joined text does not depend on
    // how many a drag makes.
    widget->addTouchEventListener([this](engine::Ref*, TouchEventType type) {
        if (type != TouchEventType::MOVED) events.emplace_back(name(type));
    });
}

std::string EventLog::joined() const {
    std::string out;
    for (const std::string& e : events) out += (out.empty() ? "" : " ") + e;
    return out;
}

void UiTest::SetUp() {
    engine::FileUtils::getInstance()->setSearchPaths({velmora_test::assetsDir()});
    writable_ = velmora_test::makeTempDir();
    ASSERT_FALSE(writable_.empty());
    engine::FileUtils::getInstance()->setWritablePath(writable_);
    // The file utilities are fetched on every lookup, so no pointer to a destroyed instance is
    // kept.
    engine::FontResolver::getInstance().setPathResolver(
        [](const std::string& name) { return engine::FileUtils::getInstance()->fullPathForFilename(name); });
    RunningSceneTest::SetUp();
}

void UiTest::TearDown() {
    RunningSceneTest::TearDown();
    // Emptied before the caches go, so pending objects are released while those still exist.
    engine::AutoreleasePool::getInstance().clear();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::TextLayoutCache::shared().clear();
    engine::FontResolver::getInstance().reset();
    velmora_test::removeTempDir(writable_);
}

void UiTest::down(const engine::Vec2& point, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::Phase::Began, id, point);
}

void UiTest::move(const engine::Vec2& point, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::Phase::Moved, id, point);
}

void UiTest::up(const engine::Vec2& point, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::Phase::Ended, id, point);
}

void UiTest::drag(const engine::Vec2& from, const engine::Vec2& to, int steps) {
    down(from);
    // The last step has the fraction 1, so the finger is already at `to` when it lifts. From x =
    // 500 to 190 in 5 steps, each move covers 62 points.
    for (int i = 1; i <= steps; ++i)
        move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    up(to);
}

void UiTest::loadTestSheet() {
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("test/test_sheet.plist"));
}

}  // namespace ui_test
