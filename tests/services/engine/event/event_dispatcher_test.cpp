// Touch and custom-event delivery: who is asked first, swallowing, claimed touches, and listeners that
// go away while an event is being delivered.

#include "services/engine/event/event_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/engine/core/director.h"
#include "services/engine/scene/scene.h"
#include "support/running_scene.h"

namespace engine {
namespace {

using Phase = EventTouch::Phase;

class EventDispatcherTest : public velmora_test::RunningSceneTest {
  protected:
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // A listener that notes "<name> <phase>" and claims the touch when `claims`.
    EventListenerTouchOneByOne* listen(const std::string& name, bool claims, bool swallows) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            heard.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { heard.push_back(name + " cancelled"); };
        return listener;
    }
    Node* addNode(Node* parent, int z) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    std::vector<std::string> heard;
};

TEST_F(EventDispatcherTest, TheNodeDrawnOnTopIsAskedFirstBetweenTheFixedPriorities) {
    Node* back = addNode(scene_, 0);
    Node* front = addNode(scene_, 0);  // same z, arrived later: drawn above `back`
    Node* underBack = addNode(back, -1);
    Node* overBack = addNode(back, 1);
    dispatcher()->addEventListenerWithFixedPriority(listen("fixed+5", false, false), 5);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("back", false, false), back);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("front", false, false), front);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("underBack", false, false), underBack);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("overBack", false, false), overBack);
    dispatcher()->addEventListenerWithFixedPriority(listen("fixed-1", false, false), -1);

    dispatcher()->dispatchTouch(Phase::Began, 0, Vec2(10, 10));
    EXPECT_EQ(heard, (std::vector<std::string>{"fixed-1 began", "front began", "overBack began", "back began",
                                               "underBack began", "fixed+5 began"}));
}

TEST_F(EventDispatcherTest, ASwallowingClaimHidesTheTouchFromLowerListenersAndKeepsItsPhases) {
    Node* low = addNode(scene_, 0);
    Node* high = addNode(scene_, 1);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("low", true, false), low);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("high", true, true), high);

    dispatcher()->dispatchTouch(Phase::Began, 0, Vec2(10, 10));
    dispatcher()->dispatchTouch(Phase::Moved, 0, Vec2(500, 900));
    dispatcher()->dispatchTouch(Phase::Ended, 0, Vec2(500, 900));
    EXPECT_EQ(heard, (std::vector<std::string>{"high began", "high moved", "high ended"}));
}

TEST_F(EventDispatcherTest, NonSwallowingClaimsBothHearTheWholeTouch) {
    Node* a = addNode(scene_, 0);
    Node* b = addNode(scene_, 1);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("a", true, false), a);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("b", false, false), b);
    dispatcher()->dispatchTouch(Phase::Began, 3, Vec2(1, 1));
    dispatcher()->dispatchTouch(Phase::Cancelled, 3, Vec2(1, 1));
    EXPECT_EQ(heard, (std::vector<std::string>{"b began", "a began", "a cancelled"}));
}

TEST_F(EventDispatcherTest, ListenersOfNodesOutsideTheRunningSceneHearNothing) {
    Node* detached = Node::create();
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("detached", true, true), detached);
    dispatcher()->dispatchTouch(Phase::Began, 0, Vec2(1, 1));
    EXPECT_TRUE(heard.empty());
    scene_->addChild(detached);
    dispatcher()->dispatchTouch(Phase::Ended, 0, Vec2(1, 1));
    dispatcher()->dispatchTouch(Phase::Began, 1, Vec2(1, 1));
    EXPECT_EQ(heard, (std::vector<std::string>{"detached began"}));
}

TEST_F(EventDispatcherTest, ANodeRemovedByItsOwnListenerStaysAliveUntilTheCallbackReturns) {
    Node* doomed = addNode(scene_, 1);
    Node* below = addNode(scene_, 0);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        doomed->removeFromParent();  // cleans up its listeners, including this one
        // Still a live object here (the sanitizer build would catch a use after free).
        heard.push_back(doomed->getParent() ? "doomed still attached" : "doomed began");
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, doomed);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("below", false, false), below);
    step();  // the scene is now the node's only owner
    dispatcher()->dispatchTouch(Phase::Began, 0, Vec2(1, 1));
    dispatcher()->dispatchTouch(Phase::Ended, 0, Vec2(1, 1));
    dispatcher()->dispatchTouch(Phase::Began, 1, Vec2(1, 1));
    EXPECT_EQ(heard, (std::vector<std::string>{"doomed began", "below began", "below began"}));
}

TEST_F(EventDispatcherTest, CustomEventsCarryTheirPointerAndRemoveAllKeepsInternalListeners) {
    int payload = 7;
    std::vector<int> seen;
    dispatcher()->addCustomEventListener(
        "GameBecameActive", [&](EventCustom* e) { seen.push_back(*static_cast<int*>(e->getUserData())); });
    auto* internal =
        EventListenerCustom::create("GameBecameActive", [&](EventCustom*) { seen.push_back(-1); });
    internal->setInternal(true);
    dispatcher()->addEventListenerWithFixedPriority(internal, 2);
    dispatcher()->addCustomEventListener("Other", [&](EventCustom*) { seen.push_back(99); });

    dispatcher()->dispatchCustomEvent("GameBecameActive", &payload);
    EXPECT_EQ(seen, (std::vector<int>{7, -1}));

    dispatcher()->removeAllEventListeners();
    seen.clear();
    dispatcher()->dispatchCustomEvent("GameBecameActive", &payload);
    dispatcher()->dispatchCustomEvent("Other");
    EXPECT_EQ(seen, (std::vector<int>{-1}));
}

// From a replace request on, the old scene's own listeners are held; listeners at a fixed priority
// belong to no scene and still hear what the old scene's code sends on its way out.
TEST_F(EventDispatcherTest, ASceneOnItsWayOutHearsNoMoreCustomEventsButFixedListenersDo) {
    std::vector<std::string> seen;
    auto* sceneListener =
        EventListenerCustom::create("StudentDamaged", [&](EventCustom*) { seen.push_back("scene"); });
    dispatcher()->addEventListenerWithSceneGraphPriority(sceneListener, addNode(scene_, 0));
    dispatcher()->addCustomEventListener("StudentDamaged", [&](EventCustom*) { seen.push_back("fixed"); });
    dispatcher()->dispatchCustomEvent("StudentDamaged");
    EXPECT_EQ(seen, (std::vector<std::string>{"scene", "fixed"}));

    seen.clear();
    Director::getInstance()->replaceScene(Scene::create());
    dispatcher()->dispatchCustomEvent("StudentDamaged");
    EXPECT_EQ(seen, std::vector<std::string>{"fixed"});
}

TEST_F(EventDispatcherTest, QueuedTouchesArriveAtTheStartOfTheNextFrame) {
    Node* node = addNode(scene_, 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("node", true, true), node);
    dispatcher()->queueTouch(Phase::Began, 0, Vec2(5, 5));
    dispatcher()->queueTouch(Phase::Ended, 0, Vec2(5, 5));
    EXPECT_TRUE(heard.empty());
    step();
    EXPECT_EQ(heard, (std::vector<std::string>{"node began", "node ended"}));
}

}  // namespace
}  // namespace engine
