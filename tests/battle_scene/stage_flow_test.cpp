// A stage from the player's side: the intro hands over to the first wave once, zombies come when their
// wave says, each one gone pays the room's share of its cost, one that gets through costs lives, and the
// waves follow one another without a break.

#include <gtest/gtest.h>

#include "battle/room.h"
#include "battle/student.h"
#include "battle/zonbie.h"
#include "battle_scene/stage_fixture.h"
#include "battle_ui/box_type.h"
#include "battle_ui/damage_box.h"
#include "battle_ui/messages_box.h"
#include "data/game_control.h"
#include "support/case_name.h"
#include "support/running_scene.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

using velmora_testing::findAllOfType;
using velmora_testing::isShown;

// An opening line-up: the guests decide how many students appear during the intro, and so how many
// hand-overs could start the battle.
struct StartCase {
    const char* name;
    std::vector<TestSeat> guests;
};

class FreshStartTest : public StageTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FreshStartTest, TheIntroHandsOverOnceAndTheStaminaIsChargedOnce) {
    TestRoom stage;
    stage.guests = GetParam().guests;
    // The only zombie is due at 30 s, far beyond the 5 s played here, so no fight disturbs the
    // counts.
    stage.waves = {{{"slow", 30.f}}};
    // Stays at -1 if the callback never runs, which the check for at least 3 below then catches.
    int staminaBefore = -1;
    ASSERT_TRUE(playStage(stage, {walker("slow")},
                          [&] { staminaBefore = GameControl::getInstance()->getCurrentStamina(); }));
    ASSERT_GE(staminaBefore, 3);

    // getCurrentWave() counts from 0, while the log line about the tutorials counts from 1: both
    // mean the first wave.
    EXPECT_EQ(game()->getCurrentWave(), 0);
    EXPECT_TRUE(
        loggedInOrder({"Animating other students", "Setting 0 tutorials for wave '1'.",
                       "GameControl: Restore info saved.", "++++++++++ 3 STAMINA CHARGED ++++++++++"}));
    runSeconds(5);  // every guest has appeared by now, each handing over
    EXPECT_EQ(app->countLogged("++++++++++ 3 STAMINA CHARGED ++++++++++"), 1u);
    EXPECT_EQ(app->countLogged("Setting 0 tutorials for wave '1'."), 1u) << "wave 1 starts once";
    EXPECT_EQ(GameControl::getInstance()->getCurrentStamina(), staminaBefore - 3);
    // The intro's seconds are not in this figure: only the 5 s run since the battle began count,
    // give or take 0.05 s.
    EXPECT_NEAR(game()->getGameTime(), 5.0, 0.05) << "the game time starts again with the battle";
}

INSTANTIATE_TEST_SUITE_P(Stage, FreshStartTest,
                         ::testing::Values(StartCase{"two_guests", {{"umehara", 3, 3}, {"tennis", 1, 3}}},
                                           StartCase{"no_guest_starts_once_the_protagonist_has_appeared",
                                                     {}}),
                         caseName<StartCase>);

TEST_F(StageTest, EmptyWavesEndOnTheirFirstFrameAndATimeZeroSpawnComesOnTheFrameAfterItsWaveStarts) {
    TestRoom stage;
    // Two empty waves in a row show that one frame ends at most one of them: wave 0 goes in the
    // hand-over frame, wave 1 in the next, and wave 2 spawns in the one after.
    stage.waves = {{}, {}, {{"left", 0.f}, {"right", 0.f}}};
    ASSERT_TRUE(playStage(stage, {walker("left"), walker("right")}));

    // The hand-over started the empty first wave; the same frame saw it end.
    EXPECT_EQ(game()->getCurrentWave(), 1);
    EXPECT_TRUE(logged("No Zombies remaining from wave 0."));
    runFrames(1);
    EXPECT_EQ(game()->getCurrentWave(), 2);
    EXPECT_TRUE(logged("No Zombies remaining from wave 1."));
    EXPECT_EQ(zombieCount(), 0u) << "no time has passed in the wave yet";
    runFrames(1);
    ASSERT_EQ(zombieCount(), 2u) << "both time-0 spawns come in the one frame";
    // Spawns that share a time enter the list in the order the wave names them.
    EXPECT_EQ(Zonbie::zonbies[0]->getKindName(), "left");
    EXPECT_EQ(Zonbie::zonbies[1]->getKindName(), "right");
    EXPECT_EQ(Zonbie::zonbies[0]->getParent(), game());
}

TEST_F(StageTest, ATimeZeroSpawnWaitsForSomeWaveTimeToHavePassed) {
    TestRoom stage;
    // The empty first wave ends in the hand-over frame, so playStage returns just as wave 1 has
    // started and none of its time has passed.
    stage.waves = {{}, {{"first", 0.f}}};
    ASSERT_TRUE(playStage(stage, {walker("first")}));
    ASSERT_EQ(game()->getCurrentWave(), 1);

    // A trip to the background right after the wave start: the first frame back passes no time.
    app->enterBackground();
    app->enterForeground();
    runFrames(1);
    EXPECT_EQ(zombieCount(), 0u);
    runFrames(1);
    EXPECT_EQ(zombieCount(), 1u);
}

TEST_F(StageTest, ALaterSpawnWaitsForItsTimeInTheWave) {
    TestRoom stage;
    stage.waves = {{{"first", 0.f}, {"later", 1.f}}};
    ASSERT_TRUE(playStage(stage, {walker("first"), walker("later")}));

    // The time-0 zombie is already in when playStage returns, so only the second one is still
    // awaited.
    EXPECT_EQ(zombieCount(), 1u);
    // The two runs bracket the spawn time of 1 s: nothing new at 0.95 s, the second zombie by 1.05
    // s.
    runSeconds(0.95);
    EXPECT_EQ(zombieCount(), 1u);
    runSeconds(0.1);
    ASSERT_EQ(zombieCount(), 2u);
    EXPECT_EQ(Zonbie::zonbies[1]->getKindName(), "later");
}

TEST_F(StageTest, AMiniBossIsAnnouncedTwoSecondsAfterItSpawns) {
    TestRoom stage;
    stage.waves = {{{"mini_boss_1", 1.f}}};
    TestKind boss = walker("mini_boss_1");
    boss.image = "mini_boss_1";
    // Listening has to start before the stage is entered, so that the spawn sound is among the
    // recorded ones.
    ASSERT_TRUE(playStage(stage, {boss}, [this] { listenToSounds(); }));

    ASSERT_TRUE(app->runUntil([this] { return zombieCount() == 1; }, 2.0));
    ASSERT_TRUE(Zonbie::zonbies[0]->isBoss());
    const double spawned = heardAt(SoundEffect::SpawnZombie);
    ASSERT_GE(spawned, 0.0);
    // runUntil stops on the frame that brought the zombie, so its sound must be no more than a
    // frame old.
    EXPECT_NEAR(spawned, app->elapsedSeconds(), kFrame);
    // 1.9 s after the spawn is still too early for the announcement; another 0.2 s makes 2.1 s,
    // just past the 2 s delay.
    runSeconds(1.9);
    EXPECT_FALSE(heard(SoundEffect::BossSpawn));
    runSeconds(0.2);
    ASSERT_TRUE(heard(SoundEffect::BossSpawn));
    EXPECT_NEAR(heardAt(SoundEffect::BossSpawn) - spawned, 2.0, 2 * kFrame);
}

// A way for a zombie to leave the stage. Both kinds cost 3, so the payment must be the same and
// only livesAfter, out of 10 at the start, tells the two apart.
struct RemovalCase {
    const char* name;
    TestKind kind;
    int livesAfter;
};

// With 1 health point and 2 points per 1/60 s, it walks into the class's reach soon and falls to
// the first hit, so the lives stay at 10.
TestKind fragileWalker() {
    TestKind kind = walker("fragile");
    kind.hp = 1;
    kind.speed = 2.f;
    kind.cost = 3;
    return kind;
}

// Keeps the default million health points and the runner's speed, so it reaches the end and takes
// 1 life. It shares the name "fragile" because the wave in the test calls its zombie by that name.
TestKind toughRunner() {
    TestKind kind = runner("fragile");
    kind.cost = 3;
    return kind;
}

class RemovalTest : public StageTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalTest, EveryZombieGonePaysItsCostTimesTheRoomsMultiplierTruncated) {
    TestRoom stage;
    stage.cost = 100;
    stage.costMultiplier = 1.5f;
    // A second wave that takes its time keeps the stage going.
    stage.waves = {{{"fragile", 0.f}}, {{"late", 1000.f}}};
    ASSERT_TRUE(playStage(stage, {GetParam().kind, walker("late")}));
    // Checked before the zombie goes, so that the 104 below can only come from its removal: 100 +
    // 4.
    ASSERT_EQ(cost(), 100);

    // The slower fragile walker needs more time than the default limit of 10 s may give it.
    ASSERT_TRUE(runUntilZombiesGone(20.0));
    EXPECT_EQ(cost(), 104) << "3 x 1.5 = 4.5 pays 4";
    EXPECT_EQ(lives(), GetParam().livesAfter);
    EXPECT_EQ(game()->getCurrentWave(), 1);
}

INSTANTIATE_TEST_SUITE_P(Stage, RemovalTest,
                         ::testing::Values(RemovalCase{"defeated_by_the_class", fragileWalker(), 10},
                                           RemovalCase{"reached_the_end", toughRunner(), 9}),
                         caseName<RemovalCase>);

TEST_F(StageTest, AZombieThatGetsThroughTakesItsReachDamageOffTheLivesAndTheRepresentativeShowsIt) {
    TestRoom stage;
    // The late second wave keeps the stage from being cleared when the heavy zombie goes, so the
    // lives and the damage box can still be read.
    stage.waves = {{{"heavy", 0.f}}, {{"late", 1000.f}}};
    ASSERT_TRUE(playStage(stage, {runner("heavy", 3), walker("late")}, [this] { listenToSounds(); }));
    ASSERT_EQ(lives(), 10);

    ASSERT_TRUE(runUntilZombiesGone());
    // The reach damage is taken whole: 10 - 3 = 7, not one life per zombie.
    EXPECT_EQ(lives(), 7);
    ASSERT_NE(studentNamed("nakamura"), nullptr);
    EXPECT_EQ(studentNamed("nakamura")->getHP(), 7) << "the representative's health is the lives";
    EXPECT_TRUE(heard(SoundEffect::NakamuraDamaged));
    EXPECT_EQ(game()->getMessagesBox()->getShownType(), BoxType::Damage);
    // The type is already set in the frame of the hit; the box and its picture are looked for 0.3
    // s later.
    runSeconds(0.3);
    std::vector<DamageBox*> boxes = findAllOfType<DamageBox>(game()->getMessagesBox());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(isShown(boxes[0]));
    const std::vector<engine::Sprite*> cuts = spritesShowing(boxes[0], "Cuts/nakamura_damage.png");
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_TRUE(isShown(cuts[0]));
}

TEST_F(StageTest, TheNextWaveStartsInTheFrameThatEndsTheLastOne) {
    TestRoom stage;
    stage.waves = {{{"quick", 0.f}}, {{"late", 1000.f}}};
    ASSERT_TRUE(playStage(stage, {runner("quick"), walker("late")}));

    ASSERT_TRUE(runUntilZombiesGone());
    EXPECT_TRUE(logged("No Zombies remaining from wave 0."));
    EXPECT_EQ(game()->getCurrentWave(), 1);
    // The saved progress has moved on with the wave: it already names wave 1 when the frame that
    // ended wave 0 is over.
    EXPECT_EQ(GameControl::getInstance()->loadRestoreInfo().wave_number, 1);
    EXPECT_FALSE(game()->isFinished());
}

TEST_F(StageTest, HaraRestsForTheFirstTenSecondsOfTheBattle) {
    TestRoom stage;
    stage.guests = {{"hara", 2, 2}, {"umehara", 2, 3}};
    // No zombie comes before 1000 s, so the only change to the hurt student's health is healing.
    stage.waves = {{{"late", 1000.f}}};
    ASSERT_TRUE(playStage(stage, {walker("late")}));
    Student* hurt = studentNamed("umehara");
    // The damage leaves room for healing to show; hurtHP is read back afterwards instead of being
    // worked out from the 100.
    hurt->addDamage(100);
    const int hurtHP = hurt->getHP();

    // Stops just short of the 10 s mark. The 5 s that follow end near 14.9 s, which leaves almost
    // 5 s for a first heal.
    ASSERT_TRUE(app->runUntil([this] { return game()->getGameTime() >= 9.9f; }, 12.0));
    EXPECT_EQ(hurt->getHP(), hurtHP) << "no healing yet";
    runSeconds(5);
    EXPECT_GT(hurt->getHP(), hurtHP) << "she heals her classmates from 10 s on";
}

}  // namespace
}  // namespace velmora_test
