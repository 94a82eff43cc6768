// The debuffs laid on a zombie: which ones replace the running one, damage over time, stun and blind.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "battle/zonbie.h"
#include "services/engine/scene/label.h"
#include "support/case_name.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

// Two debuffs of one kind laid one after the other, and what is running afterwards.
struct ReplacementCase {
    const char* name;
    // Both are run on the same fresh zombie, this one first, with no frame in between. The times
    // read afterwards are therefore exactly those that were laid.
    std::function<void(Zonbie*)> first;
    std::function<void(Zonbie*)> second;
    std::function<float(const Zonbie*)> time;
    float expectedTime;
    std::function<float(const Zonbie*)> strength;  // ratio or damage per second; none for stun and blind
    float expectedStrength;
};

// The outer lambdas are factories: slow(2.f, 0.5f) lays nothing yet but returns a call for later.
// The arguments are captured by value because they are gone by the time the test runs that call.
const auto slow = [](float time, float ratio) { return [=](Zonbie* z) { z->setDebuffSlow(time, ratio); }; };
const auto stun = [](float time) { return [=](Zonbie* z) { z->setDebuffStun(time); }; };
const auto blind = [](float time) { return [=](Zonbie* z) { z->setDebuffBlind(time); }; };
const auto dot = [](float time, int dps) { return [=](Zonbie* z) { z->setDebuffDot(time, dps); }; };
const auto slowTime = [](const Zonbie* z) { return z->getSlowTime(); };
const auto slowRatio = [](const Zonbie* z) { return z->getSlowRatio(); };
const auto stunTime = [](const Zonbie* z) { return z->getStunTime(); };
const auto blindTime = [](const Zonbie* z) { return z->getBlindTime(); };
const auto dotTime = [](const Zonbie* z) { return z->getDotTime(); };
// Converted to float so that whole damage numbers and slow ratios fit the same strength reader.
const auto dotDamage = [](const Zonbie* z) { return static_cast<float>(z->getDotDamage()); };
// Stands in where a debuff has no strength. With an expected strength of 0 the second check then
// passes and the time alone decides.
const auto none = [](const Zonbie*) { return 0.f; };

class ZonbieDebuffReplacement : public BattleUnitsTest,
                                public ::testing::WithParamInterface<ReplacementCase> {};

TEST_P(ZonbieDebuffReplacement, KeepsTheRunningDebuffUnlessTheNewOneIsStronger) {
    const ReplacementCase& c = GetParam();
    Zonbie* zombie = spawn("normal");
    ASSERT_NE(zombie, nullptr);
    c.first(zombie);
    c.second(zombie);
    EXPECT_FLOAT_EQ(c.time(zombie), c.expectedTime);
    EXPECT_FLOAT_EQ(c.strength(zombie), c.expectedStrength);
}

// What counts as stronger differs by debuff. A slow wins with a lower or equal ratio, even if it
// is shorter: 0.5 for 1 s replaces 0.7 for 5 s. A stun or blind wins just by being strictly
// longer. Damage over time wins just by strictly more damage per second, so 9 for 4 s leaves a
// running 9 for 1 s as it is.
INSTANTIATE_TEST_SUITE_P(
    Debuffs, ZonbieDebuffReplacement,
    ::testing::Values(
        ReplacementCase{"slow_weaker_ratio_changes_nothing", slow(2.f, 0.5f), slow(5.f, 0.7f), slowTime, 2.f,
                        slowRatio, 0.5f},
        ReplacementCase{"slow_stronger_but_shorter_replaces", slow(5.f, 0.7f), slow(1.f, 0.5f), slowTime, 1.f,
                        slowRatio, 0.5f},
        ReplacementCase{"slow_equal_ratio_replaces_the_time", slow(5.f, 0.5f), slow(2.f, 0.5f), slowTime, 2.f,
                        slowRatio, 0.5f},
        ReplacementCase{"stun_longer_replaces", stun(1.f), stun(2.f), stunTime, 2.f, none, 0.f},
        ReplacementCase{"stun_shorter_changes_nothing", stun(2.f), stun(1.f), stunTime, 2.f, none, 0.f},
        ReplacementCase{"blind_longer_replaces", blind(1.f), blind(3.f), blindTime, 3.f, none, 0.f},
        ReplacementCase{"blind_equal_changes_nothing", blind(2.f), blind(2.f), blindTime, 2.f, none, 0.f},
        ReplacementCase{"dot_stronger_replaces", dot(3.f, 5), dot(1.f, 9), dotTime, 1.f, dotDamage, 9.f},
        ReplacementCase{"dot_equal_neither_replaces_nor_refreshes", dot(1.f, 9), dot(4.f, 9), dotTime, 1.f,
                        dotDamage, 9.f},
        ReplacementCase{"dot_weaker_changes_nothing", dot(2.f, 9), dot(5.f, 3), dotTime, 2.f, dotDamage,
                        9.f}),
    caseName<ReplacementCase>);

class ZonbieDebuffTest : public BattleUnitsTest {
  protected:
    // One battle frame for the zombie, in the battle's order.
    static void frame(Zonbie* zombie) {
        // Damage over time comes before the walk, so a zombie whose HP it empties does not move in
        // that same frame. This helper drives the zombie's own clocks; the engine's animations
        // move on with step(), which a test calls for itself.
        zombie->dotDamage(kFrame);
        zombie->updateDamagedEffect(kFrame);
        if (zombie->getHP() > 0) zombie->move(kFrame, 0.f);
    }

    // The texts of the numbers flying over the layer.
    std::vector<std::string> numbersShown() const {
        std::vector<std::string> texts;
        // Just the layer's direct children are looked at, in child order, so labels inside the
        // zombies are not counted.
        for (engine::Node* child : layer_->getChildren()) {
            if (const auto* label = dynamic_cast<const engine::Label*>(child))
                texts.push_back(label->getString());
        }
        return texts;
    }
};

// Damage falls on frames 60 and 120. After the second, 2.5 - 2 = 0.5 s is left, too little for
// another whole second, so the HP goes 91, 82 and then stays.
TEST_F(ZonbieDebuffTest, NineDamagePerSecondDealsExactlyNineEachWholeSecondAndEndsWithLessThanASecondLeft) {
    writeKinds({KindSpec("normal")});
    Zonbie* zombie = spawn("normal");
    ASSERT_NE(zombie, nullptr);
    zombie->setDebuffDot(2.5f, 9);
    std::vector<int> hpEachSecond;
    for (int second = 0; second < 4; ++second) {
        // 59 frames must not yet bring this second's damage, and the 60th, run below, must.
        // Checking on both sides pins it to the exact frame.
        for (int i = 0; i < 59; ++i) frame(zombie);
        EXPECT_EQ(zombie->getHP(), 100 - 9 * std::min(second, 2)) << "before second " << second + 1;
        frame(zombie);
        hpEachSecond.push_back(zombie->getHP());
    }
    EXPECT_EQ(hpEachSecond, (std::vector<int>{91, 82, 82, 82}));
    // No step() runs in this test, so the engine's time stands still and both numbers are still on
    // the layer to be read.
    EXPECT_EQ(numbersShown(), (std::vector<std::string>{"9", "9"}));
    // A running damage over time blocks weaker and equal ones, so its strength has to fall back to
    // 0 when it ends.
    EXPECT_EQ(zombie->getDotDamage(), 0) << "a new, weaker damage over time may start again";
}

TEST_F(ZonbieDebuffTest, AHundredDamagePerSecondDealsAHundredToAHundredAndNineEachSecond) {
    KindSpec tough("normal");
    // 25 seconds cost at most 25 * 109 = 2725 HP, so the zombie neither dies nor has a hit cut
    // short at 0. The 30 s debuff also outlasts the loop.
    tough.hp = 100000;
    writeKinds({tough});
    Zonbie* zombie = spawn("normal");
    ASSERT_NE(zombie, nullptr);
    zombie->setDebuffDot(30.f, 100);
    int previous = zombie->getHP();
    std::set<int> dealt;
    for (int second = 0; second < 25; ++second) {
        for (int i = 0; i < 60; ++i) frame(zombie);
        const int amount = previous - zombie->getHP();
        EXPECT_GE(amount, 100);
        EXPECT_LE(amount, 109);
        dealt.insert(amount);
        previous = zombie->getHP();
    }
    // At least 4 different amounts of the 10 possible ones, 100 to 109. If they are equally
    // likely, 25 draws give fewer about once in 10^11 runs.
    EXPECT_GT(dealt.size(), 3u) << "the extra is drawn anew each second";
}

TEST_F(ZonbieDebuffTest, AStunnedZombieStandsStillWithItsAnimationAndAttackTimerHeld) {
    Zonbie* zombie = spawn("normal");
    ASSERT_NE(zombie, nullptr);
    // A few frames of ordinary walking first, so that the animation and the attack timer are
    // already going when the stun has to hold them.
    for (int i = 0; i < 10; ++i) {
        frame(zombie);
        step();
    }
    zombie->setDebuffStun(1.f);
    EXPECT_TRUE(zombie->hasStunMark());
    const engine::Vec2 where = zombie->getPosition();
    const float timer = zombie->getAttackTimer();
    const engine::SpriteFrame* shown = zombie->getBody()->getSpriteFrame();
    // 59 frames are one short of the 1 s stun. The body's 0.2 s pictures would have changed
    // several times by now had they not been held.
    for (int i = 0; i < 59; ++i) {
        frame(zombie);
        step();
    }
    EXPECT_EQ(zombie->getPosition(), where);
    EXPECT_FLOAT_EQ(zombie->getAttackTimer(), timer);
    EXPECT_EQ(zombie->getBody()->getSpriteFrame(), shown) << "the walking animation stands still";
    // Frames 60 and 61 of the stun carry the zombie past its end, and it must have walked left
    // again by then.
    frame(zombie);
    frame(zombie);
    EXPECT_FALSE(zombie->hasStunMark());
    EXPECT_LT(zombie->getPositionX(), where.x);
    for (int i = 0; i < 30; ++i) {
        frame(zombie);
        step();
    }
    EXPECT_NE(zombie->getBody()->getSpriteFrame(), shown) << "the animation runs again";
}

// The sprite a debuff added to the zombie, found as the child it did not have before.
engine::Sprite* addedChild(Zonbie* zombie, const std::function<void()>& debuff) {
    // The list is copied before the debuff runs. The result is null when the debuff adds no child,
    // as with one that is refused, or when the new child is not a sprite.
    const std::vector<engine::Node*> before = zombie->getChildren();
    debuff();
    for (engine::Node* child : zombie->getChildren()) {
        if (std::find(before.begin(), before.end(), child) == before.end())
            return dynamic_cast<engine::Sprite*>(child);
    }
    return nullptr;
}

// The stun holds the body's animation, and this shows that the hold does not reach the mark. 10
// steps are 0.167 s, over two of the mark's 0.06 s pictures and well inside its 0.48 s loop, so it
// cannot be back at the first one.
TEST_F(ZonbieDebuffTest, AStunnedZombiesStunMarkKeepsLooping) {
    Zonbie* zombie = spawn("normal");
    ASSERT_NE(zombie, nullptr);
    engine::Sprite* mark = addedChild(zombie, [zombie] { zombie->setDebuffStun(1.f); });
    ASSERT_NE(mark, nullptr);
    frame(zombie);
    const engine::SpriteFrame* shown = mark->getSpriteFrame();
    step(10);
    EXPECT_NE(mark->getSpriteFrame(), shown);
}

TEST_F(ZonbieDebuffTest, PausingTheZombieHoldsItsBodyAndItsMarksUntilItResumes) {
    Zonbie* zombie = spawn("normal");
    ASSERT_NE(zombie, nullptr);
    frame(zombie);  // the walk starts the body's animation
    engine::Sprite* mark = addedChild(zombie, [zombie] { zombie->setDebuffBlind(5.f); });
    ASSERT_NE(mark, nullptr);
    // Without this step the mark might have no picture yet, and comparing null with null would
    // prove nothing.
    step();  // the mark shows its first frame
    ASSERT_NE(mark->getSpriteFrame(), nullptr);
    // The body and the mark are sprites with animations of their own, so pausing the zombie has to
    // reach its children too.
    zombie->pause();
    const engine::SpriteFrame* bodyShown = zombie->getBody()->getSpriteFrame();
    const engine::SpriteFrame* blindShown = mark->getSpriteFrame();
    step(30);
    EXPECT_EQ(zombie->getBody()->getSpriteFrame(), bodyShown);
    EXPECT_EQ(mark->getSpriteFrame(), blindShown);
    zombie->resume();
    step(15);  // past the body's 0.2 s frame and within one loop of the marks' 8 frames of 0.06 s
    EXPECT_NE(zombie->getBody()->getSpriteFrame(), bodyShown);
    EXPECT_NE(mark->getSpriteFrame(), blindShown);
}

TEST_F(ZonbieDebuffTest, TheMarksSitOnTheBodyAndLeaveWithTheDebuff) {
    Zonbie* zombie = spawn("normal");
    ASSERT_NE(zombie, nullptr);
    zombie->setDebuffBlind(0.5f);
    zombie->setDebuffSlow(0.5f, 0.5f);
    EXPECT_TRUE(zombie->hasBlindMark());
    EXPECT_TRUE(zombie->hasSlowMark());
    // 0.5 s is 30 frames. The 31st covers the rounding left over from adding up sixtieths.
    for (int i = 0; i < 31; ++i) frame(zombie);
    EXPECT_FALSE(zombie->hasBlindMark());
    EXPECT_FALSE(zombie->hasSlowMark());
}

}  // namespace
}  // namespace velmora_test
