/*
 * Prepares a running scene for tests that watch effects, and gives them lookups and simulated
 * touches. Setup configures the engine and the device before the base scene starts, then loads the
 * sprite sheets and adds the layer that the lookups search. A touch is queued on the director's
 * dispatcher and a frame is stepped straight after it. Teardown ends the scene first, then empties
 * the autorelease pool, then resets the process state.
 */
#include "effects_fixture.h"

#include <cstdlib>

#include "platform/device.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/director.h"
#include "services/engine/core/ref.h"
#include "services/engine/engine_setup.h"
#include "services/engine/event/event_dispatcher.h"
#include "testing/process_state.h"
#include "testing/scene_query.h"

namespace {

constexpr const char* kSheets[] = {
    "spritemaps/OthersSpriteMap-0001.plist",
    "spritemaps/InterfaceSpriteMap-0001.plist",
    "spritemaps/FinalStageSpriteMap-0001.plist",
    "spritemaps/en-OnomatopoeiaSpriteMap-0001.plist",
};

}  // namespace

void EffectsTest::SetUp() {
    ASSERT_FALSE(writable_.empty());
    engine::setUpEngine({{velmora_test::assetsDir()}, writable_});
    platform::Device::getInstance().setLanguageCode("en");
    platform::Device::getInstance().setRegion("US");
    RunningSceneTest::SetUp();
    for (const char* sheet : kSheets) {
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
    }
    layer_ = addNode();
    // A fixed seed makes the numbers drawn from this generator repeat from run to run.
    srand48(11);
}

void EffectsTest::TearDown() {
    RunningSceneTest::TearDown();
    engine::AutoreleasePool::getInstance().clear();
    velmora_testing::resetProcessState();
}

engine::SpriteFrame* EffectsTest::frame(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

engine::Node* EffectsTest::onlyEffect() const {
    const std::vector<engine::Node*>& children = layer_->getChildren();
    EXPECT_EQ(children.size(), 1u);
    // ASSERT macros cannot be used in a function returning a value, so a wrong count is recorded
    // above and null comes back; callers must check for it.
    return children.size() == 1 ? children.front() : nullptr;
}

// Compares addresses only, so the caller should hold a reference to a node that may already have
// been removed.
bool EffectsTest::layerHolds(const engine::Node* node) const {
    for (const engine::Node* child : layer_->getChildren()) {
        if (child == node) return true;
    }
    return false;
}

// Each press takes a new touch id and `release` reuses the latest one, so only the last finger
// pressed can be lifted.
void EffectsTest::press(const engine::Vec2& point) {
    engine::Director::getInstance()->getEventDispatcher()->queueTouch(engine::EventTouch::Phase::Began,
                                                                      ++touchId_, point);
    step();
}

void EffectsTest::release(const engine::Vec2& point) {
    engine::Director::getInstance()->getEventDispatcher()->queueTouch(engine::EventTouch::Phase::Ended,
                                                                      touchId_, point);
    step();
}

void EffectsTest::tap(const engine::Vec2& point) {
    press(point);
    release(point);
}

void EffectsTest::tapCentreOf(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    tap(centreOf(node));
}

engine::Vec2 centreOf(const engine::Node* node) {
    return centreOf(velmora_testing::worldBounds(node));
}

engine::Vec2 centreOf(const engine::Rect& rect) {
    return engine::Vec2(rect.getMidX(), rect.getMidY());
}

void expectNear(const engine::Vec2& actual, const engine::Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
}
