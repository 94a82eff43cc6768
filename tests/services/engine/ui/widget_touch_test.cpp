// Touch delivery to widgets: where a release counts, who is skipped, who swallows, who is asked first.

#include <functional>

#include "services/engine/core/director.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/layout.h"
#include "ui_test_support.h"

namespace {

using engine::Button;
using engine::Layout;
using engine::Size;
using engine::Vec2;
using ui_test::EventLog;

// A touch area of 100 x 100 centred at (320, 500).
Button* makeButton(engine::Node* parent) {
    // Taps and drags on overlapping, hidden, scaled, clipped and removed widgets, checking which
    // of them hears the touch and how it ends. Most tests place a button from makeButton, attach
    // an EventLog and compare its joined names, which leave out moves. Touches enter through the
    // fixture's down, move and up calls and go straight to the dispatcher. Where a touch must pass
    // through, a listener placed behind the widgets counts what reaches it.
    Button* button = Button::create();
    // The button has no picture to take a size from, so the size is fixed by hand. Centred at
    // (320, 500), it covers x 270 to 370 and y 450 to 550, the bounds the touch points below are
    // chosen against.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(100.f, 100.f));
    button->setPosition(320.f, 500.f);
    parent->addChild(button);
    return button;
}

class WidgetTouchTest : public ui_test::UiTest {
  protected:
    // A listener below every widget that records whether a touch got through.
    void listenBelow() {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++reachedBelow_;
            // Claims the touch, so its later phases belong to this listener; the count goes up
            // once per touch, not once per phase.
            return true;
        };
        // Priority 10 has it asked after the widgets, so it hears a touch only when no widget has
        // swallowed it.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener,
                                                                                                 10);
    }
    int reachedBelow_ = 0;
};

struct ReleaseCase {
    const char* label;
    std::vector<Vec2> path;  // down at the first point, moves through the middle, up at the last
    const char* events;
    int clicks;
};

TEST_F(WidgetTouchTest, ReleaseInsideEndsAndOutsideCancels) {
    const ReleaseCase cases[] = {
        {"tap inside", {{320, 500}, {320, 500}}, "BEGAN ENDED", 1},
        {"release outside", {{320, 500}, {500, 500}}, "BEGAN CANCELED", 0},
        {"out and back in", {{320, 500}, {500, 500}, {330, 510}}, "BEGAN ENDED", 1},
        {"moved out, released outside without a move event", {{320, 500}, {320, 700}}, "BEGAN CANCELED", 0},
        {"down outside", {{100, 100}, {320, 500}}, "", 0},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.label);
        Button* button = makeButton(scene_);
        EventLog log;
        log.attach(button);
        int clicks = 0;
        // Holds the counter of this round by reference, which is fine because the button leaves
        // the scene before the round ends.
        button->addClickEventListener([&clicks](engine::Ref*) { ++clicks; });
        down(c.path.front());
        // Leaves out the first and last points, which are the press and the release. A path of two
        // points makes no move at all, so the release alone has to decide between ended and
        // cancelled; a path of three moves once, to its middle point.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) move(c.path[i]);
        up(c.path.back());
        EXPECT_EQ(log.joined(), c.events);
        EXPECT_EQ(clicks, c.clicks);
        // The highlight has to be gone after a cancelled touch as well as after a click.
        EXPECT_FALSE(button->isHighlighted());
        button->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, HighlightFollowsTheFinger) {
    Button* button = makeButton(scene_);
    down({320, 500});
    EXPECT_TRUE(button->isHighlighted());
    // x = 600 is well past the right edge at 370, yet the touch still belongs to the button, so
    // coming back lights it again.
    move({600, 500});
    EXPECT_FALSE(button->isHighlighted());
    move({320, 520});
    EXPECT_TRUE(button->isHighlighted());
    up({320, 520});
    EXPECT_FALSE(button->isHighlighted());
}

struct IgnoredCase {
    const char* label;
    std::function<void(Button*, Layout*)> setUp;
};

TEST_F(WidgetTouchTest, DisabledHiddenOrUntouchableWidgetsLetTouchesThrough) {
    const IgnoredCase cases[] = {
        {"disabled", [](Button* b, Layout*) { b->setEnabled(false); }},
        {"invisible", [](Button* b, Layout*) { b->setVisible(false); }},
        {"invisible parent", [](Button*, Layout* panel) { panel->setVisible(false); }},
        {"disabled parent widget", [](Button*, Layout* panel) { panel->setEnabled(false); }},
        {"touch disabled", [](Button* b, Layout*) { b->setTouchEnabled(false); }},
    };
    listenBelow();
    for (const IgnoredCase& c : cases) {
        SCOPED_TRACE(c.label);
        Layout* panel = Layout::create();
        scene_->addChild(panel);
        Button* button = makeButton(panel);
        EventLog log;
        log.attach(button);
        c.setUp(button, panel);
        // The count runs on through all cases, so each one is compared with its own starting
        // value.
        const int before = reachedBelow_;
        tap({320, 500});
        EXPECT_EQ(log.joined(), "");
        // One more and no other number: the single tap got past the button and its panel.
        EXPECT_EQ(reachedBelow_, before + 1);
        // Takes the button along, so the next case starts without a leftover that could swallow
        // its tap.
        panel->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, NotBrightStillTakesTouches) {
    Button* button = makeButton(scene_);
    EventLog log;
    log.attach(button);
    // Being not bright changes only the look; unlike setEnabled(false) in the cases above, it does
    // not stop touches.
    button->setBright(false);
    tap({320, 500});
    EXPECT_EQ(log.joined(), "BEGAN ENDED");
}

TEST_F(WidgetTouchTest, TransparentTouchEnabledLayoutSwallows) {
    Button* button = makeButton(scene_);
    EventLog log;
    log.attach(button);
    Layout* cover = Layout::create();
    // Covers the whole 640 x 1136 scene and is added after the button, so it lies above the point
    // tapped.
    cover->setContentSize(Size(640.f, 1136.f));
    cover->setOpacity(0);
    scene_->addChild(cover);

    tap({320, 500});
    EXPECT_EQ(log.joined(), "BEGAN ENDED") << "a panel that is not touch-enabled takes nothing";

    log.events.clear();
    cover->setTouchEnabled(true);
    tap({320, 500});
    EXPECT_EQ(log.joined(), "") << "a touch-enabled panel swallows even at opacity 0";
}

TEST_F(WidgetTouchTest, TopMostWidgetIsAskedFirst) {
    Button* first = makeButton(scene_);
    Button* second = makeButton(scene_);
    EventLog firstLog, secondLog;
    firstLog.attach(first);
    secondLog.attach(second);

    tap({320, 500});
    EXPECT_EQ(firstLog.joined(), "");
    EXPECT_EQ(secondLog.joined(), "BEGAN ENDED") << "added later, drawn on top";

    secondLog.events.clear();
    // A higher local order outranks the order of adding, so the button added first now lies on top
    // and is asked first.
    first->setLocalZOrder(5);
    tap({320, 500});
    EXPECT_EQ(firstLog.joined(), "BEGAN ENDED");
    EXPECT_EQ(secondLog.joined(), "");

    firstLog.events.clear();
    // The first button is still asked before the second, but no longer ends the search, so both
    // hear the same tap.
    first->setSwallowTouches(false);
    tap({320, 500});
    EXPECT_EQ(firstLog.joined(), "BEGAN ENDED");
    EXPECT_EQ(secondLog.joined(), "BEGAN ENDED") << "a widget that does not swallow lets the next one hear";
}

TEST_F(WidgetTouchTest, HitTestUsesWorldTransform) {
    Layout* panel = Layout::create();
    panel->setPosition(100.f, 100.f);
    // The button's centre lands at 100 + 2 * 50 = 200 and its side grows to 40, hence 180 to 220.
    // Without the scale it would be centred at 150 and cover 140 to 160, which is where the first
    // tap goes.
    panel->setScale(2.f);
    scene_->addChild(panel);
    Button* button = Button::create();
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(20.f, 20.f));
    button->setPosition(50.f, 50.f);  // world box: (180..220, 180..220)
    panel->addChild(button);
    EventLog log;
    log.attach(button);

    tap({145, 145});
    EXPECT_EQ(log.joined(), "") << "inside the unscaled box, outside the scaled one";
    tap({215, 185});
    EXPECT_EQ(log.joined(), "BEGAN ENDED");
}

TEST_F(WidgetTouchTest, CallbackMayRemoveAndFreeItsWidget) {
    Layout* box = Layout::create();
    scene_->addChild(box);
    Button* button = makeButton(box);
    int presses = 0;
    button->addTouchEventListener([&](engine::Ref*, ui_test::TouchEventType type) {
        // The press must pass untouched, or the button would be gone before its release arrives.
        if (type != ui_test::TouchEventType::ENDED) return;
        ++presses;
        // Changes the widget from inside its own callback, before the removal, so the touch code
        // has to cope with both.
        button->setEnabled(false);
        box->removeFromParent();  // frees the box and the button once the handler returns
    });
    tap({320, 500});
    step();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // Taps where the button was: the count stays at 1 only if no listener of the freed button is
    // left.
    tap({320, 500});
    EXPECT_EQ(presses, 1);
}

TEST_F(WidgetTouchTest, WidgetListenersSurviveRemoveAllEventListeners) {
    Button* button = makeButton(scene_);
    EventLog log;
    log.attach(button);
    // Called after the button is in the scene, so the tap shows that this call spares the
    // listeners of widgets.
    engine::Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    tap({320, 500});
    EXPECT_EQ(log.joined(), "BEGAN ENDED");
}

TEST_F(WidgetTouchTest, WidgetAddedAgainAfterCleanupTakesTouches) {
    Button* button = makeButton(scene_);
    // Holds a reference of its own, since removal from the parent gives up the scene's and could
    // free the button before it is added again.
    engine::RefPtr<Button> keep(button);
    button->removeFromParent();  // clean-up drops its listener
    scene_->addChild(button);
    EventLog log;
    log.attach(button);
    tap({320, 500});
    EXPECT_EQ(log.joined(), "BEGAN ENDED");
}

TEST_F(WidgetTouchTest, ClippingParentHidesChildrenOutsideIt) {
    Layout* clip = Layout::create();
    clip->setContentSize(Size(640.f, 520.f));  // ends 20 points above the button's centre
    clip->setClippingEnabled(true);
    scene_->addChild(clip);
    Button* button = makeButton(clip);
    EventLog log;
    log.attach(button);
    // The button reaches up to y = 550 but the clip ends at 520, so 540 is cut off while 470 lies
    // inside both.
    tap({320, 540});
    EXPECT_EQ(log.joined(), "") << "inside the button, outside the clip";
    tap({320, 470});
    EXPECT_EQ(log.joined(), "BEGAN ENDED");
}

}  // namespace
