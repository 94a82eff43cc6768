// Touch and custom-event delivery: who is asked first, swallowing, claimed touches, and listeners that
// go away while an event is being delivered or while others are being removed.

#include "services/engine/event/event_dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "services/engine/core/director.h"
#include "services/engine/scene/scene.h"
#include "support/case_name.h"
#include "support/running_scene.h"

namespace engine {
namespace {

using Phase = EventTouch::Phase;

// Works on the Director's own dispatcher and the scene that the base fixture runs. Most tests let
// listeners write into `heard` and compare the whole list, which checks order, missing calls and
// extra calls at once.
class EventDispatcherTest : public velmora_test::RunningSceneTest {
  protected:
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // A listener that notes "<name> <phase>" and claims the touch when `claims`.
    EventListenerTouchOneByOne* listen(const std::string& name, bool claims, bool swallows) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The name and the claim are captured by value because the listener outlives this call.
        // The fixture is captured by pointer, so it has to outlive each dispatch that reaches the
        // listener.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            heard.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { heard.push_back(name + " cancelled"); };
        return listener;
    }
    // Among siblings with the same z the later one is drawn above, so the order of calls to this
    // helper decides who is asked first.
    Node* addNode(Node* parent, int z) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    // Entries such as "high moved", in the order of the calls. Googletest builds a new fixture for
    // each test, so the list starts empty.
    std::vector<std::string> heard;
};

// Negative fixed priorities come before the scene's listeners and positive ones after. Within the
// scene the order is the reverse of drawing: underBack, back, overBack and front are drawn in that
// order, so front is asked first. No listener claims the touch, so it travels through all six.
TEST_F(EventDispatcherTest, TheNodeDrawnOnTopIsAskedFirstBetweenTheFixedPriorities) {
    Node* back = addNode(scene_, 0);
    Node* front = addNode(scene_, 0);  // same z, arrived later: drawn above `back`
    Node* underBack = addNode(back, -1);
    Node* overBack = addNode(back, 1);
    // Registration deliberately differs from the expected order, so the result can only come from
    // priority and drawing order.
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

// The upper listener claims and swallows the Began, so the lower one is not asked, although it
// would have claimed too. Without that claim it has no part in the later phases either.
TEST_F(EventDispatcherTest, ASwallowingClaimHidesTheTouchFromLowerListenersAndKeepsItsPhases) {
    Node* low = addNode(scene_, 0);
    Node* high = addNode(scene_, 1);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("low", true, false), low);
    dispatcher()->addEventListenerWithSceneGraphPriority(listen("high", true, true), high);

    dispatcher()->dispatchTouch(Phase::Began, 0, Vec2(10, 10));
    // Later phases go to whoever claimed touch 0. They are not offered anew to the other
    // listeners.
    dispatcher()->dispatchTouch(Phase::Moved, 0, Vec2(500, 900));
    dispatcher()->dispatchTouch(Phase::Ended, 0, Vec2(500, 900));
    EXPECT_EQ(heard, (std::vector<std::string>{"high began", "high moved", "high ended"}));
}

// The upper node's listener is asked first, but its false return ends this touch for it. The lower
// one claims without swallowing and is therefore the only one to hear the cancel.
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
    // Touch 0 began while the node was detached, so nobody claimed it and its end reaches nobody,
    // even though the node is in the scene by now. Touch 1 then finds the listener without a
    // second registration.
    dispatcher()->dispatchTouch(Phase::Ended, 0, Vec2(1, 1));
    dispatcher()->dispatchTouch(Phase::Began, 1, Vec2(1, 1));
    EXPECT_EQ(heard, (std::vector<std::string>{"detached began"}));
}

// Removing the node drops the scene's reference while the node's own callback is still running.
// Something else has to hold node and listener until the callback returns, or the read of
// getParent() would touch freed memory.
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
    // Without this frame a reference left over from create() could keep the node alive and hide a
    // missing hold during the dispatch.
    step();  // the scene is now the node's only owner
    dispatcher()->dispatchTouch(Phase::Began, 0, Vec2(1, 1));
    dispatcher()->dispatchTouch(Phase::Ended, 0, Vec2(1, 1));
    // A new touch asks all listeners again. Only the lower node is left, which gives the second
    // "below began".
    dispatcher()->dispatchTouch(Phase::Began, 1, Vec2(1, 1));
    EXPECT_EQ(heard, (std::vector<std::string>{"doomed began", "below began", "below began"}));
}

TEST_F(EventDispatcherTest, CustomEventsCarryTheirPointerAndRemoveAllKeepsInternalListeners) {
    int payload = 7;
    std::vector<int> seen;
    // The event passes the bare pointer along, so sender and listener have to agree on its type,
    // and the payload has to live until the dispatch returns.
    dispatcher()->addCustomEventListener(
        "GameBecameActive", [&](EventCustom* e) { seen.push_back(*static_cast<int*>(e->getUserData())); });
    auto* internal =
        EventListenerCustom::create("GameBecameActive", [&](EventCustom*) { seen.push_back(-1); });
    // The flag spares this listener from removeAllEventListeners(), so its -1 is the only entry
    // after the removal.
    internal->setInternal(true);
    dispatcher()->addEventListenerWithFixedPriority(internal, 2);
    dispatcher()->addCustomEventListener("Other", [&](EventCustom*) { seen.push_back(99); });

    dispatcher()->dispatchCustomEvent("GameBecameActive", &payload);
    EXPECT_EQ(seen, (std::vector<int>{7, -1}));

    dispatcher()->removeAllEventListeners();
    seen.clear();
    dispatcher()->dispatchCustomEvent("GameBecameActive", &payload);
    // The listener for this event was an ordinary one and is gone, so 99 does not turn up.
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
    // No step() follows, so the hold has to start with the request itself and not with the scene
    // change in a later frame.
    Director::getInstance()->replaceScene(Scene::create());
    dispatcher()->dispatchCustomEvent("StudentDamaged");
    EXPECT_EQ(seen, std::vector<std::string>{"fixed"});
}

// Enough removals to sweep the registration order several times over.
constexpr int kMany = 90;

// One way of registering a listener. Each row gets both a listener and a node, and the
// fixed-priority row ignores the node.
struct RegistrationCase {
    const char* name;
    std::function<void(EventDispatcher*, EventListener*, Node*)> add;
};

void PrintTo(const RegistrationCase& row, std::ostream* out) {
    *out << row.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in ::testing::Test a
// second time, next to the one the fixture already derives from.
class EqualRankOrderTest : public EventDispatcherTest,
                           public ::testing::WithParamInterface<RegistrationCase> {};

// Equal ranks are asked in registration order; a removed listener added again counts as registered then.
TEST_P(EqualRankOrderTest, EqualRanksKeepRegistrationOrderThroughManyRemovalsAndAdditions) {
    Node* node = addNode(scene_, 0);
    std::vector<EventListenerCustom*> listeners;
    // Creates a listener that reports its name and appends it to `listeners`, so the listener
    // named "5" sits at index 5.
    auto make = [&](const std::string& name) {
        auto* listener =
            EventListenerCustom::create("Tick", [this, name](EventCustom*) { heard.push_back(name); });
        listener->retain();  // kept across its removal, to be added again
        listeners.push_back(listener);
        return listener;
    };
    for (int i = 0; i < kMany; ++i) GetParam().add(dispatcher(), make(std::to_string(i)), node);
    for (int i = 0; i < kMany; ++i) {
        // Keeps 0, 3, 6 up to 87, which is thirty listeners, and removes the other sixty.
        if (i % 3 != 0) dispatcher()->removeEventListener(listeners[i]);
    }
    for (int i = kMany - 1; i >= 0; --i) {
        // Brings back 88, 85 and so on down to 1. The descending order matters: a dispatcher that
        // gave them their former places would produce 0, 1, 3, 4 instead of putting them behind
        // the survivors.
        if (i % 3 == 1) GetParam().add(dispatcher(), listeners[i], node);
    }
    GetParam().add(dispatcher(), make("new"), node);

    std::vector<std::string> expected;
    // The survivors come first in their first order, then the returned ones in the order of their
    // return, then "new": 30 + 30 + 1 = 61 names.
    for (int i = 0; i < kMany; i += 3) expected.push_back(std::to_string(i));
    for (int i = kMany - 1; i >= 0; --i) {
        if (i % 3 == 1) expected.push_back(std::to_string(i));
    }
    expected.push_back("new");
    dispatcher()->dispatchCustomEvent("Tick");
    EXPECT_EQ(heard, expected);
    // The count has to drop with the removals as well: the thirty listeners left out for good must
    // not linger in it.
    EXPECT_EQ(dispatcher()->getListenerCount(), expected.size());
    // Balances the retain() in `make` for all 91 listeners, whether or not they are registered at
    // this point.
    for (EventListenerCustom* listener : listeners) listener->release();
}

// Both rows give all listeners one equal rank, once through the number 1 and once through a shared
// node, so the same expected order holds for both.
INSTANTIATE_TEST_SUITE_P(Registrations, EqualRankOrderTest,
                         ::testing::Values(RegistrationCase{"AtOneFixedPriority",
                                                            [](EventDispatcher* d, EventListener* l, Node*) {
                                                                d->addEventListenerWithFixedPriority(l, 1);
                                                            }},
                                           RegistrationCase{
                                               "OnOneNode",
                                               [](EventDispatcher* d, EventListener* l, Node* node) {
                                                   d->addEventListenerWithSceneGraphPriority(l, node);
                                               }}),
                         velmora_test::caseName<RegistrationCase>);

// The top unit's listener clears most of the scene, itself and a fixed listener included, and adds a
// unit: the removed ones are not asked again in that dispatch, the new one is asked from the next on.
TEST_F(EventDispatcherTest, ListenersRemovedDuringADispatchAmongManyAreNotAskedAndTheRestKeepTheirOrder) {
    std::vector<Node*> units;
    for (int i = 0; i < kMany; ++i) {
        units.push_back(addNode(scene_, 0));
        dispatcher()->addEventListenerWithSceneGraphPriority(listen(std::to_string(i), false, false),
                                                             units[i]);
    }
    // Its positive priority puts it behind the scene's listeners, so it is still waiting when the
    // top listener removes it, and it must not be asked afterwards.
    auto* fixed = listen("fixed", false, false);
    dispatcher()->addEventListenerWithFixedPriority(fixed, 1);
    auto* top = EventListenerTouchOneByOne::create();
    top->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("top began");
        // Removes units 0 to 86 and leaves 87, 88 and 89. None of them has been asked yet, because
        // the top node lies above them all.
        for (int i = 0; i < kMany - 3; ++i) units[i]->removeFromParent();
        dispatcher()->removeEventListener(fixed);
        // The listener removes itself from within its own callback, so the callback and its
        // captures have to survive until it returns.
        dispatcher()->removeEventListener(top);
        // This node lands above the remaining units, yet the dispatch already under way must not
        // pick it up.
        dispatcher()->addEventListenerWithSceneGraphPriority(listen("late", false, false),
                                                             addNode(scene_, 0));
        return false;
    };
    // Added after all units at the same z, so its listener is the first in the scene to be asked.
    dispatcher()->addEventListenerWithSceneGraphPriority(top, addNode(scene_, 0));

    dispatcher()->dispatchTouch(Phase::Began, 0, Vec2(1, 1));
    dispatcher()->dispatchTouch(Phase::Ended, 0, Vec2(1, 1));
    dispatcher()->dispatchTouch(Phase::Began, 1, Vec2(1, 1));
    const std::string a = std::to_string(kMany - 1), b = std::to_string(kMany - 2),
                      c = std::to_string(kMany - 3);
    // The first touch gives top, 89, 88, 87. In the second, "late" leads because its node was
    // added last, followed by the same three units.
    EXPECT_EQ(heard, (std::vector<std::string>{"top began", a + " began", b + " began", c + " began",
                                               "late began", a + " began", b + " began", c + " began"}));
    // Units 87, 88 and 89 plus "late" remain.
    EXPECT_EQ(dispatcher()->getListenerCount(), 4u);
}

// One way of letting go of the keeper listener: directly, through its node, or together with the
// others.
struct RemovalCase {
    const char* name;
    std::function<void(EventDispatcher*, EventListener* keeper, Node* keeperNode)> remove;
    // False when the removal takes the units' listeners along, so that only the bystander is
    // expected to hear the touch.
    bool unitsStay;
};

void PrintTo(const RemovalCase& row, std::ostream* out) {
    *out << row.name;
}

class ReentrantRemovalTest : public EventDispatcherTest, public ::testing::WithParamInterface<RemovalCase> {};

// A listener may hold the last reference to another node (a unit's listener keeping its target alive).
// Letting go of that listener frees the node, whose destruction removes the node's own listeners while
// the first removal is still under way.
TEST_P(ReentrantRemovalTest, ALetGoListenerMayFreeANodeThatRemovesItsOwnListeners) {
    Node* held = Node::create();
    auto* heldListener = listen("held", true, false);
    heldListener->setInternal(true);  // so that only freeing its node removes it
    dispatcher()->addEventListenerWithSceneGraphPriority(heldListener, held);
    Node* keeperNode = addNode(scene_, 0);
    // The RefPtr sits in the callback's capture, so the listener owns the node. Destroying the
    // listener destroys the callback, which releases the node.
    auto* keeper = EventListenerCustom::create("Tick", [held = RefPtr<Node>(held)](EventCustom*) {});
    dispatcher()->addEventListenerWithSceneGraphPriority(keeper, keeperNode);
    std::vector<std::string> unitsHeard;
    for (int i = 0; i < kMany; ++i) {
        dispatcher()->addEventListenerWithSceneGraphPriority(listen(std::to_string(i), false, false),
                                                             addNode(scene_, 0));
        // Later nodes are drawn above earlier ones and asked first, so each name goes to the front
        // and the list runs from 89 down to 0.
        unitsHeard.insert(unitsHeard.begin(), std::to_string(i) + " began");
    }
    auto* bystander = listen("bystander", false, false);
    // Being internal, it remains after each kind of removal and shows that the dispatcher still
    // delivers once the nested removal is over.
    bystander->setInternal(true);
    dispatcher()->addEventListenerWithFixedPriority(bystander, 1);
    // Must come before the removal. A reference left over from create() would keep the held node
    // alive, and the nested removal would not take place.
    step();  // the keeper is now the held node's only owner

    // The keeper goes, its capture releases the held node, and that node's destruction removes a
    // further listener inside the outer removal. The dispatcher's list can therefore shrink while
    // it is being worked on.
    GetParam().remove(dispatcher(), keeper, keeperNode);

    std::vector<std::string> expected = GetParam().unitsStay ? unitsHeard : std::vector<std::string>{};
    expected.push_back("bystander began");
    dispatcher()->dispatchTouch(Phase::Began, 0, Vec2(1, 1));
    EXPECT_EQ(heard, expected);
    // With the units this is 90 + 1 = 91 and without them 1. A listener left over from the held
    // node would make it one more.
    EXPECT_EQ(dispatcher()->getListenerCount(), expected.size());  // the held node's listener went with it
}

// The "All" row spares internal listeners, so there too the held node's listener can only vanish
// through the destruction of its node.
INSTANTIATE_TEST_SUITE_P(
    Removals, ReentrantRemovalTest,
    ::testing::Values(
        RemovalCase{"ByListener",
                    [](EventDispatcher* d, EventListener* l, Node*) { d->removeEventListener(l); }, true},
        RemovalCase{"ByNode", [](EventDispatcher*, EventListener*, Node* node) { node->removeFromParent(); },
                    true},
        RemovalCase{"All", [](EventDispatcher* d, EventListener*, Node*) { d->removeAllEventListeners(); },
                    false}),
    velmora_test::caseName<RemovalCase>);

// Queuing calls no listener by itself. Both phases arrive within one frame and in the order they
// were queued, so the claim made at Began is in place when Ended follows.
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
