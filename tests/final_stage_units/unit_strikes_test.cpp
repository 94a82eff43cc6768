// The ball and the whirl in the final stage: they strike the units of the enemies list they reach, as
// they stand, each with a fresh copy of the attack, and the walk over the list survives a defeat that
// takes a unit off it.

#include <algorithm>
#include <string>
#include <vector>

#include "battle/bouncing_tama.h"
#include "battle/gravity_vortex.h"
#include "services/engine/core/director.h"
#include "services/engine/event/event.h"
#include "services/engine/event/event_dispatcher.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

class UnitStrikesTest : public FinalUnitsTest {
  protected:
    void SetUp() override {
        FinalUnitsTest::SetUp();
        FinalStageKind target = unitKind("mannequin");
        target.hp = "1000";
        launch({target});
        thrower_ = ally("mannequin", 300.f);
        thrower_->setActive(false);
        blow_.name = "tennis";
        blow_.damage = 50.f;
    }

    FinalStageUnit* foeAt(float x, float y = kLineY) {
        FinalStageUnit* foe = enemy("mannequin", x);
        foe->setPositionY(y);
        foe->setActive(false);
        return foe;
    }
    static int taken(const FinalStageUnit* unit) { return unit->getMaxHP() - unit->getCurrentHP(); }
    static bool oneHitOf50(int amount) {
        return (amount >= 50 && amount < 55) || (amount >= 75 && amount <= 81);
    }

    FinalStageUnit* thrower_ = nullptr;
    UnitAttackInfo blow_;
};

TEST_F(UnitStrikesTest, ABallStrikesTheEnemiesItTouchesWhateverTheirStateAndNeverAnAlly) {
    // Straight up from the thrower: everything on its way is touched in the first frame or two.
    FinalStageUnit* shown = foeAt(300.f, kLineY + 30.f);
    FinalStageUnit* hidden = foeAt(300.f, kLineY + 60.f);
    hidden->setVisible(false);
    FinalStageUnit* aside = foeAt(500.f);
    FinalStageUnit* friendUnit = ally("mannequin", 300.f);
    friendUnit->setPositionY(kLineY + 30.f);
    friendUnit->setActive(false);
    BouncingTama* ball = BouncingTama::create(thrower_, blow_, engine::Vec2(300.f, 1000.f));
    ASSERT_NE(ball, nullptr);
    run(2);
    EXPECT_TRUE(oneHitOf50(taken(shown))) << taken(shown);
    EXPECT_TRUE(oneHitOf50(taken(hidden))) << "the ball asks nothing of what it touches";
    EXPECT_EQ(taken(aside), 0);
    EXPECT_EQ(taken(friendUnit), 0);
}

TEST_F(UnitStrikesTest, AWhirlStrikesEachEnemyInsideEveryQuarterSecondWithTheWholeAttack) {
    FinalStageUnit* inside = foeAt(350.f);
    FinalStageUnit* down = foeAt(320.f);
    down->setHpPercent(0.f);
    FinalStageUnit* outside = foeAt(500.f);
    ASSERT_NE(GravityVortex::create(thrower_, blow_, thrower_->getPosition()), nullptr);
    run(1);
    const int first = taken(inside);
    EXPECT_TRUE(oneHitOf50(first)) << first;
    EXPECT_EQ(down->getCurrentHP(), 0) << "struck, and still down";
    EXPECT_EQ(defeated_.size(), 1u) << "no second defeat for a unit already down";
    run(14);
    EXPECT_EQ(taken(inside), first) << "not again before a quarter second";
    run(1);
    EXPECT_TRUE(oneHitOf50(taken(inside) - first)) << "each strike carries the whole attack";
    EXPECT_EQ(taken(outside), 0);
}

TEST_F(UnitStrikesTest, AnEnemyTakenOffTheListByItsDefeatDoesNotMakeTheWhirlSkipTheNext) {
    blow_.damage = 5000.f;
    FinalStageUnit* first = foeAt(320.f);
    FinalStageUnit* second = foeAt(340.f);
    // As the stage does: a defeated enemy leaves the list as soon as it is heard of.
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        FinalStageUnit::kDamagedEvent, [](engine::EventCustom* event) {
            auto* unit = static_cast<FinalStageUnit*>(event->getUserData());
            auto& list = FinalStageUnit::enemies;
            list.erase(std::remove(list.begin(), list.end(), engine::RefPtr<FinalStageUnit>(unit)),
                       list.end());
        });
    ASSERT_NE(GravityVortex::create(thrower_, blow_, thrower_->getPosition()), nullptr);
    run(1);
    EXPECT_EQ(first->getCurrentHP(), 0);
    EXPECT_EQ(second->getCurrentHP(), 0);
    EXPECT_TRUE(FinalStageUnit::enemies.empty());
}

}  // namespace
}  // namespace velmora_test
