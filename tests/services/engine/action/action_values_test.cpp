// What each action does to its node: start values taken when it starts, exact end values, tweens.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "services/engine/action/actions.h"
#include "support/running_scene.h"

namespace {

using namespace engine;
using velmora_test::kFrame;
using velmora_test::TweenRecorder;

class ActionValuesTest : public velmora_test::RunningSceneTest {
  protected:
    TweenRecorder* addRecorder() {
        TweenRecorder* recorder = TweenRecorder::create();
        scene_->addChild(recorder);
        return recorder;
    }
    static std::vector<float> values(const TweenRecorder& recorder) {
        std::vector<float> out;
        for (const auto& sent : recorder.sent) out.push_back(sent.value);
        return out;
    }
};

struct EndCase {
    const char* name;
    std::function<void(Node&)> prepare;
    std::function<FiniteTimeAction*()> make;
    std::function<void(const Node&)> check;
};

TEST_F(ActionValuesTest, EachActionEndsExactlyOnItsTarget) {
    // The checks compare floats exactly: the last step has to land on the target itself, not on a
    // sum that is a rounding error away. By hand: rotating from 350 to 10 must report 10 and not
    // 370, and the tint adds to (300, -40, 120), which is held to (255, 0, 120).
    const std::vector<EndCase> cases = {
        {"move to", [](Node& n) { n.setPosition(0.1f, 0.7f); },
         [] { return MoveTo::create(0.3f, Vec2(0.3f, -2.9f)); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(0.3f, -2.9f)); }},
        {"move by", [](Node& n) { n.setPosition(10, 20); }, [] { return MoveBy::create(0.4f, Vec2(0, 25)); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(10, 45)); }},
        {"jump by", [](Node& n) { n.setPosition(5, 5); },
         [] { return JumpBy::create(1.f, Vec2(20, 20), 10, 1); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(25, 25)); }},
        {"jump to", [](Node& n) { n.setPosition(100, 300); },
         [] { return JumpTo::create(0.2f, Vec2(137.3f, 250), 10, 1); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(137.3f, 250)); }},
        {"scale to", [](Node& n) { n.setScale(0.5f); }, [] { return ScaleTo::create(0.2f, 0.7f); },
         [](const Node& n) {
             EXPECT_EQ(n.getScaleX(), 0.7f);
             EXPECT_EQ(n.getScaleY(), 0.7f);
         }},
        {"scale by per axis", [](Node& n) { n.setScale(2.f, 0.5f); },
         [] { return ScaleBy::create(0.1f, 2.5f, 3.f); },
         [](const Node& n) {
             EXPECT_EQ(n.getScaleX(), 5.f);
             EXPECT_EQ(n.getScaleY(), 1.5f);
         }},
        {"rotate by", [](Node& n) { n.setRotation(90); }, [] { return RotateBy::create(0.2f, 45); },
         [](const Node& n) { EXPECT_EQ(n.getRotation(), 135.f); }},
        {"rotate to the short way", [](Node& n) { n.setRotation(350); },
         [] { return RotateTo::create(0.2f, 10); }, [](const Node& n) { EXPECT_EQ(n.getRotation(), 10.f); }},
        {"fade in", [](Node& n) { n.setOpacity(40); }, [] { return FadeIn::create(0.3f); },
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
        {"fade out", [](Node& n) { n.setOpacity(200); }, [] { return FadeOut::create(0.3f); },
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"fade to", [](Node&) {}, [] { return FadeTo::create(0.5f, 128); },
         [](const Node& n) { EXPECT_EQ(n.getOpacity(), 128); }},
        {"tint to", [](Node&) {}, [] { return TintTo::create(0.1f, 225, 124, 150); },
         [](const Node& n) { EXPECT_EQ(n.getColor(), Color3B(225, 124, 150)); }},
        {"tint by clamps", [](Node& n) { n.setColor(Color3B(200, 10, 100)); },
         [] { return TintBy::create(0.1f, 100, -50, 20); },
         [](const Node& n) { EXPECT_EQ(n.getColor(), Color3B(255, 0, 120)); }},
        {"place", [](Node&) {}, [] { return Place::create(Vec2(7, 8)); },
         [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(7, 8)); }},
        {"hide", [](Node&) {}, [] { return Hide::create(); },
         [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"show", [](Node& n) { n.setVisible(false); }, [] { return Show::create(); },
         [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
        {"blink restores visibility", [](Node& n) { n.setVisible(false); },
         [] { return Blink::create(0.5f, 3); }, [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        c.prepare(*node);
        FiniteTimeAction* action = c.make();
        ASSERT_NE(action, nullptr);
        node->runAction(action);
        // 60 frames are 1 s, the length of the longest case, jump by.
        step(60);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        c.check(*node);
    }
}

TEST_F(ActionValuesTest, StartValuesAreTakenWhenTheActionStarts) {
    Node* node = addNode();
    node->setOpacity(55);
    node->runAction(Sequence::create(Place::create(Vec2(100, 0)), MoveBy::create(0.5f, Vec2(30, 0)),
                                     FadeIn::create(0.5f)));
    step(15);
    // Place has put x at 100 in the first frame and the move is half way, 100 + 15. Had the move
    // taken its start when it was made, it would have begun at 0.
    EXPECT_NEAR(node->getPositionX(), 115.f, 1e-3);
    step(15 + 15);
    // Frame 45: the move ended at 30, and the fade is 15 of its 30 frames in, so 55 + (255 - 55) /
    // 2 = 155. Opacity is a whole number, hence the tolerance of 1.
    EXPECT_NEAR(node->getOpacity(), 155, 1);
}

TEST_F(ActionValuesTest, JumpFollowsAParabolaPerHop) {
    Node* node = addNode();
    // Two hops in 60 frames are 30 frames each. x moves evenly, so it is 15 after 15 frames, while
    // y is at the full 40.
    node->runAction(JumpBy::create(1.f, Vec2(60, 0), 40, 2));
    step(15);  // the top of the first hop
    EXPECT_NEAR(node->getPositionX(), 15.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 40.f, 1e-3);
    step(15);  // between the hops
    EXPECT_NEAR(node->getPositionY(), 0.f, 1e-3);
    // Eight frames into the second hop, a share of 0.27: 4 * 40 * 0.27 * 0.73 is about 31, clear
    // of the 20 asked for.
    step(8);
    EXPECT_GT(node->getPositionY(), 20.f);
}

TEST_F(ActionValuesTest, MovesAddUpWithEachOtherAndWithOutsideChanges) {
    Node* node = addNode();
    node->runAction(Spawn::create(MoveBy::create(1.f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 50))));
    step(30);
    // The upward move has just ended, the sideways one is half way. It must add to the position it
    // finds; writing back one worked out from its start would lose the 1050 on y.
    node->setPositionY(node->getPositionY() + 1000);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 100.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 1050.f, 1e-3);
}

TEST_F(ActionValuesTest, BlinkTogglesAndRestoresWhenStopped) {
    Node* node = addNode();
    Action* blink = node->runAction(RepeatForever::create(Blink::create(1.f, 1)));
    // seen[i] is the state after frame i + 1.
    std::vector<bool> seen;
    for (int i = 0; i < 120; ++i) {
        step();
        seen.push_back(node->isVisible());
    }
    EXPECT_FALSE(seen[10]);                                           // first half of each second hidden
    EXPECT_TRUE(seen[40]);                                            // second half shown
    EXPECT_FALSE(seen[70]);                                           // and again in the next round
    EXPECT_NEAR(std::count(seen.begin(), seen.end(), false), 60, 2);  // one blink per second
    // The blink sets the visibility again on the frames that follow, here in the hidden half of
    // its third round. The stop then has something to restore.
    node->setVisible(true);
    step(5);
    ASSERT_FALSE(node->isVisible());
    node->stopAction(blink);
    EXPECT_TRUE(node->isVisible());
}

struct TweenCase {
    const char* name;
    float duration, from, to;
};

TEST_F(ActionValuesTest, TweenDeliversItsEndValueExactlyOnceOnTheLastStep) {
    // Near 1000000 neighbouring floats are 0.0625 apart, while 1/60 of that range is about 0.017.
    // So the value at step 59 of 60 would round to 1000000 too, and the end value would be sent
    // twice unless the action holds it back.
    const std::vector<TweenCase> cases = {
        {"ascending", 2.f, 0.f, 1.f},
        {"descending", 2.f, 3.f, 1.f},
        {"from 1 to 0.3", 0.5f, 1.f, 0.3f},
        {"a range too small to tell from its end near the end", 1.f, 999999.f, 1000000.f},
        {"zero length", 0.f, 5.f, 1.f},
    };
    for (const TweenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenRecorder* recorder = addRecorder();
        float seenWhenNextStepRan = -1.f;
        recorder->runAction(
            Sequence::create(ActionTween::create(c.duration, "fading", c.from, c.to),
                             CallFunc::create([&] { seenWhenNextStepRan = recorder->sent.back().value; })));
        // Half a second more than the tween needs, so that a send after the end would be counted.
        step(static_cast<int>(c.duration * 60) + 30);
        const std::vector<float> sent = values(*recorder);
        // One send per frame: 2 s gives 120, and zero length still gives 1.
        const int expectedSteps = std::max(1, static_cast<int>(std::lround(c.duration * 60)));
        // Also makes sure that sent.back() below has an element, as expectedSteps is at least 1.
        ASSERT_EQ(static_cast<int>(sent.size()), expectedSteps);
        EXPECT_EQ(sent.back(), c.to);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), c.to), 1);
        EXPECT_EQ(seenWhenNextStepRan, c.to);
        const bool ascending = c.to > c.from;
        for (size_t i = 1; i < sent.size(); ++i) {
            // Equal neighbours are allowed, since small steps can round to the same float.
            EXPECT_TRUE(ascending ? sent[i] >= sent[i - 1] : sent[i] <= sent[i - 1]) << "step " << i;
        }
        for (const auto& entry : recorder->sent) EXPECT_EQ(entry.key, "fading");
    }
}

TEST_F(ActionValuesTest, TweenStepFollowsTheFormula) {
    TweenRecorder* recorder = addRecorder();
    recorder->runAction(ActionTween::create(1.f, "k", 3.f, 1.f));
    step(15);
    // The end value minus the range times the share of time left: 1 + 2 * 0.75 = 2.5, a quarter of
    // the way from 3 to 1.
    EXPECT_NEAR(recorder->sent.back().value, 1.f - (1.f - 3.f) * 0.75f, 1e-4);
}

TEST_F(ActionValuesTest, TargetedActionDrivesAnotherNodeAndPausesWithItsOwn) {
    Node* driver = addNode();
    Node* driven = addNode();
    driver->runAction(
        Sequence::create(DelayTime::create(0.5f), TargetedAction::create(driven, FadeOut::create(0.5f))));
    step(45);
    // 30 frames of delay and 15 of 30 in the fade leave half of 255.
    EXPECT_NEAR(driven->getOpacity(), 128, 1);
    EXPECT_EQ(driver->getOpacity(), 255);
    driver->pause();
    // The fade belongs to driver, so its pause holds it although driven is not paused.
    step(30);
    EXPECT_NEAR(driven->getOpacity(), 128, 1);
    driver->resume();
    step(15);
    EXPECT_EQ(driven->getOpacity(), 0);
}

TEST_F(ActionValuesTest, CreationRefusesBadInput) {
    velmora_test::LogCapture log;
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Sequence::create({DelayTime::create(1), nullptr}), nullptr);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Repeat::create(DelayTime::create(1), 0), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(TargetedAction::create(nullptr, DelayTime::create(1)), nullptr);
    // A delay below zero is taken as zero, but one that is not a number has no such reading and is
    // refused.
    EXPECT_EQ(DelayTime::create(std::nanf("")), nullptr);
    EXPECT_EQ(MoveTo::create(1, Vec2(INFINITY, 0)), nullptr);
    EXPECT_EQ(JumpBy::create(1, Vec2(1, 1), 10, 0), nullptr);
    EXPECT_EQ(Blink::create(1, 0), nullptr);
    EXPECT_EQ(ActionTween::create(1, "k", 0, NAN), nullptr);
    // Positions in the message count from 1, and the missing action counts towards the total.
    EXPECT_TRUE(log.contains("Sequence: action 2 of 2 is missing"));
    EXPECT_TRUE(log.contains("Repeat: needs at least one round"));
}

}  // namespace
