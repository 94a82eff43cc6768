// Stamina over the wall clock: regeneration, the cap, spending, the per-stage charge and the countdown.
#include <algorithm>

#include "game_control_fixture.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/scene/label.h"
#include "support/case_name.h"

namespace {

// One step at 60 frames a second, so 3600 steps make up 60 s of countdown.
constexpr float kFrame = 1.f / 60.f;

class StaminaTest : public GameControlTest {
  protected:
    // The engine's clock moves here through advance(), so a time read before and after a call can
    // be compared exactly.
    double now() const { return engine::Clock::getInstance().now(); }

    // Stamina `stamina` with the period's reference `secondsAgo` seconds in the past.
    void setStamina(int stamina, double secondsAgo) {
        // Written straight into the game data, past addStamina and its cap, which is how a test
        // can start at 13 of 5. The log is emptied last, so later checks see just what follows.
        game()->game_data["current_time_seeds"] = stamina;
        game()->setLastAbsoluteTime(now() - secondsAgo);
        lines_.clear();
    }

    // The right edge of the fill drawing, or 0 when it draws nothing.
    static float fillWidth(const engine::DrawNode* fill) {
        // Starting from 0 gives an empty drawing the width 0, and the largest x is the width
        // because the fill grows to the right from the left edge.
        float right = 0.f;
        for (const engine::Vec2& vertex : fill->getTriangles().vertices) right = std::max(right, vertex.x);
        return right;
    }
};

// One row: the stamina and the age of the reference before the update, then both after it. A
// negative secondsAgo puts the reference in the future.
struct RegenerationCase {
    const char* name;
    int stamina;
    double secondsAgo;
    int expectedStamina;
    // What is left of the wait after whole periods are paid out: 1300 s is two periods of 600 s
    // and 100 s over, so 100.
    double expectedReferenceAgo;  // seconds before now
};

// Found by argument-dependent lookup, so it has to stay in the namespace of RegenerationCase for
// failures to print the row readably.
void PrintTo(const RegenerationCase& c, std::ostream* os) {
    *os << c.stamina << " stamina, reference " << c.secondsAgo << " s ago";
}

class StaminaRegenerationTest : public StaminaTest, public ::testing::WithParamInterface<RegenerationCase> {};

// Checks the live values and the saved ones, so an update that credits stamina without saving it
// fails too.
TEST_P(StaminaRegenerationTest, CreditsWholePeriodsAndCarriesThePartOne) {
    const RegenerationCase& c = GetParam();
    setStamina(c.stamina, c.secondsAgo);
    game()->updateStaminaValues();
    EXPECT_EQ(game()->getCurrentStamina(), c.expectedStamina);
    EXPECT_DOUBLE_EQ(game()->getLastAbsoluteTime(), now() - c.expectedReferenceAgo);
    EXPECT_EQ(savedData().at("current_time_seeds").asInt(), c.expectedStamina);
    EXPECT_DOUBLE_EQ(savedData().at("last_absolute_time").asDouble(), now() - c.expectedReferenceAgo);
}

// The period is 600 s and the maximum 5. From 2, 1300 s gives 4 with 100 s carried; from 4 the
// first point fills the bar, so the remaining 700 s are dropped and the reference becomes now. At
// 599 s nothing is due and the reference stays. A future reference is pulled back to now without a
// gain.
INSTANTIATE_TEST_SUITE_P(Cases, StaminaRegenerationTest,
                         ::testing::Values(RegenerationCase{"two_periods_100_s_carried", 2, 1300, 4, 100},
                                           RegenerationCase{"reaching_the_cap_restarts", 4, 1300, 5, 0},
                                           RegenerationCase{"capped_at_the_maximum", 0, 6000, 5, 0},
                                           RegenerationCase{"already_full", 5, 1300, 5, 0},
                                           RegenerationCase{"above_the_maximum_stays", 13, 1300, 13, 0},
                                           RegenerationCase{"not_a_whole_period_yet", 2, 599, 2, 599},
                                           RegenerationCase{"clock_set_back", 2, -50, 2, 0}),
                         velmora_test::caseName<RegenerationCase>);

TEST_F(StaminaTest, GainsAreLoggedAndTheClockSetBackOnlyRestartsThePeriod) {
    setStamina(2, 1300);
    game()->updateStaminaValues();
    EXPECT_TRUE(logged("Updating stamina..."));
    EXPECT_TRUE(logged("Chrono Time: 1700000000.000000"));
    EXPECT_TRUE(logged("GameControl: 2 stamina gained."));
    EXPECT_TRUE(logged("Saving new stamina -> 4"));

    // The first update left the reference 100 s back, so an hour's step backwards puts it 3500 s
    // in the future. Unless it restarted at now, the next point would take 4100 s instead of 600.
    engine::Clock::getInstance().advance(-3600);
    game()->updateStaminaValues();
    EXPECT_EQ(game()->getCurrentStamina(), 4);
    EXPECT_DOUBLE_EQ(game()->getLastAbsoluteTime(), now());
    engine::Clock::getInstance().advance(600);
    game()->updateStaminaValues();
    EXPECT_EQ(game()->getCurrentStamina(), 5);
}

TEST_F(StaminaTest, StaminaEarnedWhileTheGameWasClosedIsCreditedAtCreation) {
    // Spending from the full 5 leaves 1 and starts the period at this moment. The 1250 s that
    // follow hold two periods and 50 s, hence 3 stamina and a reference 50 s old after the
    // restart.
    game()->addStamina(-4, false);
    engine::Clock::getInstance().advance(1250);
    restart();
    EXPECT_EQ(game()->getCurrentStamina(), 3);
    EXPECT_DOUBLE_EQ(game()->getLastAbsoluteTime(), now() - 50);
}

TEST_F(StaminaTest, SpendingFromTheMaximumStartsThePeriodNow) {
    // A full bar does not wait, so its reference may be very old. Kept after spending, these 5000
    // s would pay out eight points at the next update, which is why the spending resets it.
    setStamina(5, 5000);
    EXPECT_TRUE(game()->addStamina(-3, false));
    EXPECT_EQ(game()->getCurrentStamina(), 2);
    EXPECT_DOUBLE_EQ(game()->getLastAbsoluteTime(), now());
    EXPECT_EQ(savedData().at("last_absolute_time"), engine::Value(now()));
    EXPECT_EQ(savedData().at("current_time_seeds"), engine::Value(2));
    EXPECT_TRUE(logged("Resseting absolute time..."));

    engine::Layout* bar = game()->getStaminaBar();
    engine::Clock::getInstance().advance(600);
    // A single frame is enough to credit the point after 600 s on the clock; the label then shows
    // a whole period, 100 percent, still to wait.
    game()->updateStaminaTimer(kFrame);
    EXPECT_EQ(game()->getCurrentStamina(), 3);
    EXPECT_EQ(dynamic_cast<engine::Label*>(bar->getChildren()[3])->getString(), "3/5 (100)");
}

TEST_F(StaminaTest, SpendingBelowTheMaximumKeepsTheReferenceAndOverspendingIsRefused) {
    setStamina(3, 200);
    EXPECT_TRUE(game()->addStamina(-1, false));
    // The bar was not full, so a period was already running and its 200 s must not be lost by
    // spending.
    EXPECT_DOUBLE_EQ(game()->getLastAbsoluteTime(), now() - 200);
    // Asking for 3 with 2 left returns false and changes neither the live nor the saved stamina.
    EXPECT_FALSE(game()->addStamina(-3, false));
    EXPECT_TRUE(logged("GameControl: Not enough stamina to spend."));
    EXPECT_EQ(game()->getCurrentStamina(), 2);
    EXPECT_EQ(savedData().at("current_time_seeds").asInt(), 2);
    // A change of zero counts as a success, so a cost of 0 would not be refused.
    EXPECT_TRUE(game()->addStamina(0, false));
    EXPECT_EQ(game()->getCurrentStamina(), 2);
}

TEST_F(StaminaTest, GainsStopAtTheMaximumUnlessAllowedAbove) {
    setStamina(3, 100);
    // 3 plus 10 stops at 5, and reaching the maximum also moves the reference to now.
    EXPECT_TRUE(game()->addStamina(10, false));
    EXPECT_EQ(game()->getCurrentStamina(), 5);
    EXPECT_DOUBLE_EQ(game()->getLastAbsoluteTime(), now());

    setStamina(3, 100);
    // With the second argument true the cap is skipped, giving 13; the later update then neither
    // adds to it nor cuts it back to 5.
    EXPECT_TRUE(game()->addStamina(10, true));
    EXPECT_EQ(game()->getCurrentStamina(), 13);
    engine::Clock::getInstance().advance(600);
    game()->updateStaminaValues();
    EXPECT_EQ(game()->getCurrentStamina(), 13);

    // A refill does not lower stamina already above the maximum.
    EXPECT_TRUE(game()->addStamina(game()->getMaxStamina(), false));
    EXPECT_EQ(game()->getCurrentStamina(), 13);
}

TEST_F(StaminaTest, AStageIsChargedItsCostFromStaminaXml) {
    // Written before game() is called in this test, so the costs are in place when they are looked
    // up.
    writeAsset("parameters/Stamina.xml",
               "<stamina><stage id=\"1時間目\"><cost>2</cost></stage><stage "
               "id=\"final_stage\"><cost>6</cost></stage>"
               "</stamina>");
    GameControl* g = game();
    EXPECT_TRUE(g->hasEnoughStaminaForStage("1時間目"));
    EXPECT_TRUE(logged("Stage '1時間目' costs 2 stamina, player has 5 stamina."));
    // Costs are stored as positive numbers and negated to spend: 5 less 2 leaves 3, which cannot
    // cover the 6 of the final stage.
    EXPECT_TRUE(g->addStamina(-g->getStaminaCost("1時間目"), false));
    EXPECT_EQ(g->getCurrentStamina(), 3);
    EXPECT_FALSE(g->hasEnoughStaminaForStage("final_stage"));
    EXPECT_FALSE(g->addStamina(-g->getStaminaCost("final_stage"), false));
    EXPECT_EQ(g->getCurrentStamina(), 3);
}

TEST_F(StaminaTest, TheBarShowsStaminaAndThePartOfThePeriodStillToWait) {
    // 450 s of the 600 s have passed, so 150 s remain, which the label shows as 25 percent.
    setStamina(3, 450);
    engine::Layout* bar = game()->getStaminaBar();
    ASSERT_NE(bar, nullptr);
    game()->updateStaminaTimer(kFrame);  // the countdown starts at 0, so the first step computes it

    const auto& children = bar->getChildren();
    // The test reaches the fill and the label by position, 1 and 3, so a change in the order of
    // the bar's children must be followed here.
    ASSERT_EQ(children.size(), 5u);
    auto* value = dynamic_cast<engine::Label*>(children[3]);
    auto* fill = dynamic_cast<engine::DrawNode*>(children[1]);
    ASSERT_NE(value, nullptr);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(value->getString(), "3/5 (25)");
    EXPECT_FLOAT_EQ(value->getScale(), 0.8f);
    // Three fifths of the full width: 385 * 3 / 5 = 231.
    EXPECT_NEAR(fillWidth(fill), 231.f, 1e-3);

    // 60 s later the countdown has run down by as much; the text follows.
    for (int i = 0; i < 3600; ++i) game()->updateStaminaTimer(kFrame);
    // The loop ran the countdown down by frame time alone; the clock is moved to agree with it,
    // for whenever the remaining time is computed from the clock again.
    engine::Clock::getInstance().advance(60);
    game()->updateStaminaTimer(kFrame);
    // After 3601 frames slightly less than 90 s remain, just under 15 percent, and the fraction is
    // cut off to 14.
    EXPECT_EQ(value->getString(), "3/5 (14)");

    // The period ends: one point and a whole new period to wait.
    engine::Clock::getInstance().advance(90);
    // 90 s take 5400 frames; the two extra absorb rounding in the summed float steps, and the loop
    // stops as soon as the point arrives so that the label still shows a fresh period.
    for (int i = 0; i < 90 * 60 + 2 && game()->getCurrentStamina() == 3; ++i)
        game()->updateStaminaTimer(kFrame);
    EXPECT_EQ(game()->getCurrentStamina(), 4);
    EXPECT_EQ(value->getString(), "4/5 (100)");

    game()->addStamina(1, false);
    game()->updateStaminaTimer(kFrame);
    // At the maximum there is nothing to wait for, so the percentage goes and the text returns to
    // full size.
    EXPECT_EQ(value->getString(), "5/5");
    EXPECT_FLOAT_EQ(value->getScale(), 1.0f);
    EXPECT_NEAR(fillWidth(fill), 385.f, 1e-3);
}

TEST_F(StaminaTest, StaminaAboveTheMaximumFillsTheBarNoFurther) {
    setStamina(13, 0);
    engine::Layout* bar = game()->getStaminaBar();
    game()->updateStaminaTimer(kFrame);
    auto* value = dynamic_cast<engine::Label*>(bar->getChildren()[3]);
    auto* fill = dynamic_cast<engine::DrawNode*>(bar->getChildren()[1]);
    EXPECT_EQ(value->getString(), "13/5");
    // Unclamped, 13 of 5 would draw 1001 wide; the fill stops at the full 385.
    EXPECT_NEAR(fillWidth(fill), 385.f, 1e-3);
}

TEST_F(StaminaTest, WithoutAPeriodNothingRegeneratesAndNothingBreaks) {
    // The first number is the maximum stamina, the second the seconds per point.
    writeConfiguration(5, 0);
    game()->loadGameConfigurationFile();
    EXPECT_TRUE(loggedContaining("Seconds per stamina is 0"));
    // So long a wait would fill the bar under a 600 s period; with none, the stamina has to stay
    // at 1.
    setStamina(1, 100000);
    game()->updateStaminaValues();
    EXPECT_EQ(game()->getCurrentStamina(), 1);
    game()->getStaminaBar();
    // The timer is stepped as well as the update, because the bar also needs the period to work
    // out its percentage.
    game()->updateStaminaTimer(kFrame);
    EXPECT_EQ(game()->getCurrentStamina(), 1);
}

// The menus step the timer every frame; a missing period is said once, not 60 times a second.
TEST_F(StaminaTest, AMissingPeriodIsLoggedOnceUntilTheConfigurationChanges) {
    writeConfiguration(5, 0);
    game();
    // Counted in log_, which setStamina does not touch, whereas lines_ is emptied by it.
    EXPECT_EQ(log_.countContaining("Seconds per stamina is 0"), 1);  // at creation
    game()->getStaminaBar();
    setStamina(1, 100000);
    for (int frame = 0; frame < 180; ++frame) game()->updateStaminaTimer(kFrame);
    // Compared with an empty list, so a different message repeated by the frames would fail too.
    EXPECT_EQ(lines_, std::vector<std::string>{});
    EXPECT_EQ(game()->getCurrentStamina(), 1);

    // A usable period: the countdown, long overdue, credits what was earned at once.
    writeConfiguration(5, 600);
    game()->loadGameConfigurationFile();
    // 100000 s hold 166 whole periods, but the cap lets the stamina rise just from 1 to 5.
    game()->updateStaminaTimer(kFrame);
    EXPECT_EQ(game()->getCurrentStamina(), 5);

    // Missing again (a negative period reads as 0): said once more, then quiet.
    log_.lines.clear();
    writeConfiguration(5, -5);
    game()->loadGameConfigurationFile();
    // Takes the full 5 down to 1, so the frames below would have points to regenerate if a period
    // were in use.
    game()->addStamina(-4, false);
    for (int frame = 0; frame < 180; ++frame) game()->updateStaminaTimer(kFrame);
    // The one line belongs to the new configuration; neither the spending nor the 180 frames may
    // add another.
    EXPECT_EQ(log_.countContaining("Seconds per stamina is 0"), 1);
    EXPECT_EQ(game()->getCurrentStamina(), 1);
}

}  // namespace
