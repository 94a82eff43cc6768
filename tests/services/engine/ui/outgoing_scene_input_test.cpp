// A scene that has asked to be replaced takes no more input, also in the rest of the frame of the
// request: real touches queued for one frame, delivered by the frame loop to real buttons.

#include <string>
#include <vector>

#include "services/engine/core/director.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/ui/button.h"
#include "ui_test_support.h"

namespace {

using engine::Button;
using engine::Director;
using engine::Vec2;
using Phase = engine::EventTouch::Phase;

class OutgoingSceneInputTest : public ui_test::UiTest {
  protected:
    // A 100 x 100 button centred at `centre` that runs `onClick` when a touch on it ends.
    Button* button(const Vec2& centre, std::function<void()> onClick) {
        Button* made = Button::create();
        made->ignoreContentAdaptWithSize(false);
        made->setContentSize(engine::Size(100.f, 100.f));
        made->setPosition(centre);
        made->addClickEventListener([onClick](engine::Ref*) { onClick(); });
        scene_->addChild(made);
        return made;
    }
    void queue(Phase phase, int id, const Vec2& at) {
        Director::getInstance()->getEventDispatcher()->queueTouch(phase, id, at);
    }
    void queueTap(int id, const Vec2& at) {
        queue(Phase::Began, id, at);
        queue(Phase::Ended, id, at);
    }
};

// The pause box's "exit" resumes the loop and leaves for the hub; a second tap in the same frame lands
// on the battle's pause button. Heard, it would pause the loop again and leave the hub stuck.
TEST_F(OutgoingSceneInputTest, ATapAfterTheReplaceInTheSameFrameDoesNotReachTheOldScene) {
    Director* director = Director::getInstance();
    engine::Scene* hub = engine::Scene::create();
    int pauses = 0;
    button({160, 500}, [&] {
        director->resume();
        director->replaceScene(hub);
    });
    button({480, 500}, [&] {
        ++pauses;
        director->pause();
    });
    director->pause();
    queueTap(1, {160, 500});
    queueTap(2, {480, 500});
    step();
    EXPECT_EQ(pauses, 0);
    EXPECT_FALSE(director->isPaused());
    step();
    EXPECT_EQ(director->getRunningScene(), hub);
    EXPECT_FALSE(director->isPaused());
}

// A touch the old scene claimed before the request is dropped: no moved, ended or cancelled reaches
// it. Here the request comes from a function queued for the main thread (an answer from the server),
// which runs before the frame's input.
TEST_F(OutgoingSceneInputTest, ATouchTheOldSceneHadClaimedIsDropped) {
    Director* director = Director::getInstance();
    int clicks = 0;
    Button* pressed = button({480, 500}, [&] { ++clicks; });
    ui_test::EventLog events;
    events.attach(pressed);
    queue(Phase::Began, 1, {480, 500});
    step();
    ASSERT_EQ(events.joined(), "BEGAN");

    director->performFunctionInMainThread([director] { director->replaceScene(engine::Scene::create()); });
    queue(Phase::Moved, 1, {482, 502});
    queue(Phase::Ended, 1, {482, 502});
    step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events.joined(), "BEGAN") << "nothing after the request, not even a cancel";
}

}  // namespace
