// The class's lives running out: the first lethal blow forgiven once for the shield lesson, the defeat
// held in the pause box, the paid continue, and the restart with and without the stamina for it.

#include <gtest/gtest.h>

#include "battle/student.h"
#include "battle_scene/stage_fixture.h"
#include "battle_ui/pause_box.h"
#include "data/game_control.h"
#include "services/audio_manager.h"
#include "services/confirmation_box.h"
#include "services/engine/core/director.h"
#include "services/engine/storage/user_default.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

using velmora_testing::findAllOfType;
using velmora_testing::isShown;

engine::Director* director() {
    return engine::Director::getInstance();
}

engine::UserDefault* settings() {
    return engine::UserDefault::getInstance();
}

// What else the wave holds when the blow of 5 lands.
enum class Rest { Nothing, ALaterSpawn, AZombieOnTheFloor };

// The expected lives also tell the outcome: any value above 0 means that the blow was forgiven,
// and 0 means that the class was defeated.
struct ForgivenessCase {
    const char* name;
    Rest rest;
    bool lessonPending;
    int livesAfter;
};

class ShieldLessonTest : public StageTest, public ::testing::WithParamInterface<ForgivenessCase> {};

// Ten lives: a blow of 7 leaves 3, then a blow of 5 would end the class.
TEST_P(ShieldLessonTest, TheFirstLethalBlowIsForgivenOnceWhileTheWaveHasMoreToCome) {
    const ForgivenessCase& c = GetParam();
    TestRoom stage;
    // The second runner starts 0.3 later so that the blows land apart. The lives go from 10 to 3,
    // and the 5 that follows is more than what is left.
    stage.waves = {{{"blow7", 0.f}, {"blow5", 0.3f}}};
    // The two waits below allow at most 20 seconds between them, so a spawn at 30 is still to come
    // when the blow of 5 lands.
    if (c.rest == Rest::ALaterSpawn) stage.waves[0].push_back({"later", 30.f});
    // This entry spawns before blow5 although it is added after it. The case relies on the walker
    // still being on its way when the runner's blow lands.
    if (c.rest == Rest::AZombieOnTheFloor) stage.waves[0].push_back({"later", 0.1f});
    ASSERT_TRUE(playStage(stage, {runner("blow7", 7), runner("blow5", 5), walker("later")},
                          [&c] { settings()->setBoolForKey("show_shield_tutorial", c.lessonPending); }));

    ASSERT_TRUE(app->runUntil([this] { return lives() == 3; }, 10.0));
    // Waiting for any change from 3, not for the expected value, lets a wrong outcome show up
    // below with its actual number instead of as a timeout.
    ASSERT_TRUE(app->runUntil([this] { return lives() != 3; }, 10.0));
    EXPECT_EQ(lives(), c.livesAfter);
    EXPECT_EQ(studentNamed("nakamura")->getHP(), c.livesAfter);
    const bool forgiven = c.livesAfter > 0;
    EXPECT_EQ(game()->isTutorialPaused(), forgiven);
    // The two kinds of pause exclude each other here. A forgiven blow sets the tutorial pause and
    // leaves the director running, while a defeat pauses the director itself.
    EXPECT_EQ(director()->isPaused(), !forgiven);
    EXPECT_EQ(game()->getPauseBox()->isDefeated(), !forgiven);
    // The flag is cleared only when the lesson is really shown. A pending lesson reads false after
    // a forgiven blow and stays true after a defeat; one already seen was false from the start.
    EXPECT_EQ(settings()->getBoolForKey("show_shield_tutorial", true), c.lessonPending && !forgiven)
        << "the lesson shows once for good";
    runFrames(20);  // the lesson's line has faded in
    EXPECT_EQ(showsText(app->runningScene(), localised("Tutorial_Nakamura_Shield")), forgiven);
}

// The last two cases each take away one condition for the forgiveness: first the rest of the wave,
// then the pending lesson. Either lack alone is enough for a defeat.
INSTANTIATE_TEST_SUITE_P(
    Stage, ShieldLessonTest,
    ::testing::Values(ForgivenessCase{"a_later_spawn_forgiven", Rest::ALaterSpawn, true, 1},
                      ForgivenessCase{"a_zombie_still_on_the_floor_forgiven", Rest::AZombieOnTheFloor, true,
                                      1},
                      ForgivenessCase{"last_zombie_of_the_wave_defeats", Rest::Nothing, true, 0},
                      ForgivenessCase{"lesson_already_seen_defeats", Rest::ALaterSpawn, false, 0}),
    caseName<ForgivenessCase>);

// One blow ends the class; a second wave waits behind it.
class DefeatTest : public StageTest {
  protected:
    // Turns the shield lesson off so that the blow of 10 takes all ten lives instead of being
    // forgiven, then applies the test's own player data. It returns as soon as the lives reach 0,
    // and the tests run another frame before they use the pause box.
    bool playUntilDefeated(const std::function<void()>& playerData) {
        TestRoom stage;
        // The second wave gives a continued battle somewhere to go; its own zombie is too late to
        // disturb a test.
        stage.waves = {{{"blow10", 0.f}}, {{"late", 1000.f}}};
        return playStage(stage, {runner("blow10", 10), walker("late")},
                         [&playerData] {
                             settings()->setBoolForKey("show_shield_tutorial", false);
                             playerData();
                         }) &&
               app->runUntil([this] { return lives() == 0; }, 10.0);
    }

    // Gold can only be added, so the difference to the current amount is passed, which may be
    // negative. With 300 in hand, setGold(200) adds -100.
    static void setGold(int gold) {
        GameControl* control = GameControl::getInstance();
        control->addGold(gold - control->getCurrentGold());
    }

    // A new battle came up: each is announced as it is made.
    size_t battlesMade() const { return app->countLogged("Game Scene: Course Name -> 5時間目."); }
};

TEST_F(DefeatTest, ADefeatHoldsTheBattleInThePauseBoxAndPaidGoldContinuesWithFullLives) {
    ASSERT_TRUE(playUntilDefeated([] {
        settings()->setBoolForKey("started", true);
        setGold(200);
    }));
    runFrames(1);
    EXPECT_TRUE(director()->isPaused());
    EXPECT_TRUE(isShown(game()->getPauseBox()));
    EXPECT_TRUE(game()->getPauseBox()->isDefeated());
    EXPECT_TRUE(logged("... in defeated mode."));
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_BATTLE_PAUSED);
    EXPECT_EQ(game()->getCurrentWave(), 0) << "a defeated wave does not end";

    // The continue is bought in two steps: the menu entry opens a confirmation, and the gold is
    // taken once that is confirmed.
    ASSERT_TRUE(tapText(localised("pause_menu_continue")));
    ASSERT_TRUE(tapText(localised("confirmation_box_confirm")));
    EXPECT_TRUE(logged("Continue after defeated required gold payed, continuing..."));
    EXPECT_EQ(GameControl::getInstance()->getCurrentGold(), 200 - 150) << "the continue costs 150 gold";
    EXPECT_EQ(lives(), 10);
    EXPECT_EQ(studentNamed("nakamura")->getHP(), studentNamed("nakamura")->getMaxHP());
    EXPECT_TRUE(game()->wasContinueUsed());
    EXPECT_FALSE(director()->isPaused());
    EXPECT_FALSE(isShown(game()->getPauseBox()));
    EXPECT_FALSE(game()->getPauseBox()->isDefeated());
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_BATTLE);

    // The wave's only zombie has already struck, so once the battle runs again wave 0 can end. A
    // few frames bring up wave 1, and the restore point saved for it records that the continue was
    // used.
    runFrames(3);
    EXPECT_EQ(game()->getCurrentWave(), 1) << "the battle goes on";
    const RestoreInfo saved = GameControl::getInstance()->loadRestoreInfo();
    EXPECT_EQ(saved.wave_number, 1);
    EXPECT_TRUE(saved.continue_used);
}

// The stage is set up by hand because the drag needs a guest in the bar. The zombie spawns at time
// 1, which leaves time to start the drag before the blow lands.
TEST_F(DefeatTest, ADefeatDropsTheCharacterBeingDragged) {
    TestRoom stage;
    stage.guests = {{"umehara", 3, 3}};
    stage.waves = {{{"blow10", 1.f}}, {{"late", 1000.f}}};
    ASSERT_TRUE(playStage(stage, {runner("blow10", 10), walker("late")},
                          [] { settings()->setBoolForKey("show_shield_tutorial", false); }));
    // The press and the move come without a release, so the drag is still under way when the lives
    // run out.
    app->press(barBoxPoint(0));
    app->moveTo(seatPoint(2, 2));
    // Without this check, the missing sprite after the defeat could simply mean that the drag had
    // never begun.
    ASSERT_NE(draggedSprite(), nullptr);

    ASSERT_TRUE(app->runUntil([this] { return lives() == 0; }, 10.0));
    EXPECT_EQ(draggedSprite(), nullptr);
    app->release();
    runFrames(1);
    EXPECT_EQ(studentOnSeat(2, 2)->getName(), "generic") << "nothing is copied by the finger lifted after";
}

// The 100 gold given here is 50 short of the price of 150, so the refusal must leave the gold, the
// lives and the defeated state untouched.
TEST_F(DefeatTest, WithoutTheGoldTheContinueIsRefusedAndTheBattleStaysDefeated) {
    ASSERT_TRUE(playUntilDefeated([] {
        settings()->setBoolForKey("started", true);
        setGold(100);
    }));
    runFrames(1);

    ASSERT_TRUE(tapText(localised("pause_menu_continue")));
    ASSERT_TRUE(tapText(localised("confirmation_box_confirm")));  // "not enough gold": its only button
    runFrames(1);
    EXPECT_EQ(GameControl::getInstance()->getCurrentGold(), 100);
    EXPECT_EQ(lives(), 0);
    EXPECT_FALSE(game()->wasContinueUsed());
    EXPECT_TRUE(director()->isPaused());
    EXPECT_TRUE(game()->getPauseBox()->isDefeated());
    EXPECT_TRUE(showsText(app->runningScene(), localised("pause_menu_continue"))) << "the menu is back";
}

TEST_F(DefeatTest, AFirstStageDefeatWithoutGoldStillOffersTheRestart) {
    // Before the stage map was ever reached ("started" unset), with no gold for a continue.
    ASSERT_TRUE(playUntilDefeated([] { setGold(0); }));
    runFrames(1);
    ASSERT_TRUE(game()->getPauseBox()->isDefeated());

    ASSERT_TRUE(tapText(localised("pause_menu_restart"))) << "a defeat always leaves a way on";
    ASSERT_TRUE(tapText(localised("confirmation_box_confirm")));
    // The count includes the first battle, so 2 means that one new battle was made. The
    // announcement comes while the battle is being made, so game() must be non-null as well before
    // the lines below use it.
    ASSERT_TRUE(app->runUntil([this] { return battlesMade() == 2 && game(); }, 2.0));
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(lives(), 10);
}

TEST_F(DefeatTest, ARestartWithoutTheStaminaSaysSoAndLeavesTheStageAsItIs) {
    ASSERT_TRUE(playUntilDefeated([] { settings()->setBoolForKey("started", true); }));
    GameControl* control = GameControl::getInstance();
    // Adding the negative of the current amount brings the stamina to exactly 0, whatever the
    // player started with.
    control->addStamina(-control->getCurrentStamina(), false);
    runFrames(1);
    // Kept only to compare addresses: if game() still returns this pointer later, the battle was
    // not replaced.
    Game* defeated = game();

    ASSERT_TRUE(tapText(localised("pause_menu_restart")));
    ASSERT_TRUE(tapText(localised("confirmation_box_confirm")));
    EXPECT_TRUE(logged("No more stamina"));
    std::vector<ConfirmationBox*> boxes = findAllOfType<ConfirmationBox>(game());
    // This must be an ASSERT, as the lines below read boxes[0]. Exactly one box also means that
    // the restart's own confirmation is no longer there beside the message.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->getParent(), game());
    EXPECT_EQ(boxes[0]->getLocalZOrder(), 2272);
    EXPECT_TRUE(isShown(boxes[0]));
    EXPECT_TRUE(showsText(app->runningScene(), localised("out_of_time_seeds")));
    // These frames give a wrongly started restart time to show itself before the test checks that
    // the battle is still the same.
    runFrames(30);
    EXPECT_EQ(game(), defeated);
    EXPECT_EQ(battlesMade(), 1u);

    // The same button text now belongs to the stamina message, so this tap closes the message and
    // does not confirm another restart.
    ASSERT_TRUE(tapText(localised("confirmation_box_confirm")));
    runFrames(1);
    EXPECT_TRUE(findAllOfType<ConfirmationBox>(game()).empty());
    EXPECT_TRUE(showsText(app->runningScene(), localised("pause_menu_restart"))) << "the pause menu is back";
    EXPECT_EQ(game(), defeated);
    EXPECT_EQ(lives(), 0);
}

TEST_F(DefeatTest, ARestartMakesAFreshBattleThatChargesStaminaButNoGloveCharge) {
    // Declared outside the setup callback, which fills it in before the first battle charges its
    // stamina, so both charges can be measured from it.
    int staminaBefore = 0;
    ASSERT_TRUE(playUntilDefeated([&staminaBefore] {
        settings()->setBoolForKey("started", true);
        GameControl::getInstance()->addGloveDurability(2);
        staminaBefore = GameControl::getInstance()->getCurrentStamina();
    }));
    GameControl* control = GameControl::getInstance();
    ASSERT_EQ(control->getGloveDurability(), 1) << "the stage's fresh start used a charge";
    // The multiplier is static and can carry over from battle to battle. It is noted while the
    // first battle's glove charge applies, and must be the same after a restart that uses no
    // charge.
    const float multiplier = Student::cost_multiplier;
    runFrames(1);

    ASSERT_TRUE(tapText(localised("pause_menu_restart")));
    ASSERT_TRUE(tapText(localised("confirmation_box_confirm")));
    ASSERT_TRUE(app->runUntil([this] { return battlesMade() == 2 && game(); }, 2.0));
    EXPECT_FALSE(director()->isPaused());
    EXPECT_FALSE(game()->isStarted());
    EXPECT_EQ(lives(), 10);
    EXPECT_EQ(control->getGloveDurability(), 1);
    EXPECT_FLOAT_EQ(Student::cost_multiplier, multiplier);

    // The new battle was found not yet started above, so the charges are counted only after its
    // start. Two charges of 3 make the 6 missing from the first amount.
    ASSERT_TRUE(runUntilStarted());
    EXPECT_EQ(app->countLogged("++++++++++ 3 STAMINA CHARGED ++++++++++"), 2u);
    EXPECT_EQ(control->getCurrentStamina(), staminaBefore - 6);
}

}  // namespace
}  // namespace velmora_test
