// The rewards screen as a player meets it after a cleared stage: what it shows, what it credits and saves
// before the player can do anything, the level-up boxes on entry, the loot boxes behind the close button,
// the way back to the stage map, and the stage-clear interstitial.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/advertising.h"
#include "reward_fixture.h"
#include "services/audio_manager.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/layout.h"
#include "services/language_manager.h"
#include "support/case_name.h"
#include "support/sprite_assets_test.h"
#include "testing/scene_query.h"

namespace {

using velmora_test::shows;
using velmora_testing::isShown;
using velmora_testing::worldBounds;
using velmora_testing::worldPosition;

// The condition labels in the order the screen makes them, and where the mark of each comes among the
// marks (which follow the clear banner and the stars in the content panel).
enum ScreenLine { kNoContinues, kShujinkou, kNakamura, kNoStudents, kExperience, kRemainingCost };

// Matches a whole text, so "3" is found only as a label of its own and not inside "30".
bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(RewardTest, ShowsHowTheStageWentAsLaidOut) {
    open(perfectClear("1時間目"));

    engine::Sprite* background = dynamic_cast<engine::Sprite*>(screen()->getChildren().front());
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(shows(background, "StageEnd/BG.png"));
    EXPECT_EQ(worldBounds(background), engine::Rect(0, 0, 640, 1136));

    const std::vector<engine::Sprite*> sprites = contentSprites();
    ASSERT_EQ(sprites.size(), 6u) << "banner, stars and four marks";
    EXPECT_TRUE(shows(sprites[0], "StageEnd/clear.png"));
    EXPECT_EQ(worldPosition(sprites[0]), engine::Vec2(320, 836));
    // Five stars: one for clearing the stage and one for each of the four conditions.
    EXPECT_TRUE(shows(sprites[1], "StageEnd/stars5.png"));
    EXPECT_EQ(worldPosition(sprites[1]), engine::Vec2(320, 726));

    struct Line {
        std::string text;
        engine::Vec2 position;
    };
    // Listed in ScreenLine order, which is the order screenLabels returns. The 25 is the stage's
    // full experience, as this is a first clear, and the 7 is the leftover cost set by clear().
    const std::vector<Line> lines = {
        {text("stage_end_no_continues"), {300, 649}},
        {text("stage_end_shujinkou_not_fainted"), {320, 607}},
        {text("stage_end_nakamura_full_hp"), {300, 565}},
        {text("stage_end_no_students_fainted"), {300, 523}},
        {text("stage_end_gained_experience") + " +25", {320, 449}},
        {text("stage_end_remaining_cost") + " 7", {320, 407}},
    };
    const std::vector<engine::Label*> labels = screenLabels();
    ASSERT_EQ(labels.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].text);
        EXPECT_TRUE(isShown(labels[i]));
        EXPECT_EQ(labels[i]->getString(), lines[i].text);
        EXPECT_EQ(worldPosition(labels[i]), lines[i].position);
        EXPECT_EQ(labels[i]->getFontSize(), 30.f);
        EXPECT_EQ(labels[i]->getFontName(), LanguageManager::getInstance()->getFontName(FontType::General));
        EXPECT_EQ(labels[i]->getHorizontalAlignment(), engine::TextHAlignment::Center);
    }

    engine::Button* close = closeButton();
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(isShown(close));
    EXPECT_TRUE(close->isEnabled());
    EXPECT_EQ(worldPosition(close), engine::Vec2(320, 100));
    EXPECT_EQ(close->getTitleText(), text("stage_end_close"));
    EXPECT_EQ(close->getTitleFontSize(), 40.f);
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_REWARDS);
    EXPECT_TRUE(logged("Playing rewards bgm."));
}

// One set of conditions and the stars it should earn: one for the clear plus one for each
// condition met, so three met gives 4. The booleans stand in the order in which clear() takes
// them.
struct MarkCase {
    const char* name;
    bool nakamuraFullHp;
    bool noContinues;
    bool noStudentsFainted;
    bool shujinkouNotFainted;
    int stars;
};

class RewardMarksTest : public RewardTest, public ::testing::WithParamInterface<MarkCase> {};

// Each mark stands just right of its condition's line, whatever the line's length; the stars count this
// clear's conditions.
TEST_P(RewardMarksTest, TicksTheMetConditionsAndCrossesTheOthers) {
    const MarkCase& c = GetParam();
    // This stage has no loot, and its 10 experience is short of the protagonist's first level at
    // 50, so no box opens over the screen.
    open(clear("3時間目", c.nakamuraFullHp, c.noContinues, c.noStudentsFainted, c.shujinkouNotFainted));

    struct Mark {
        ScreenLine line;
        bool met;
    };
    // The marks come in this order.
    const Mark marks[] = {{kNakamura, c.nakamuraFullHp},
                          {kNoContinues, c.noContinues},
                          {kNoStudents, c.noStudentsFainted},
                          {kShujinkou, c.shujinkouNotFainted}};
    const std::vector<engine::Sprite*> sprites = contentSprites();
    const std::vector<engine::Label*> labels = screenLabels();
    ASSERT_EQ(sprites.size(), 6u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const engine::Sprite* mark = sprites[2 + i];
        const engine::Label* line = labels[marks[i].line];
        EXPECT_TRUE(shows(mark, marks[i].met ? "StageEnd/check.png" : "StageEnd/cross.png"));
        // Takes the label's position as its centre: for a line at x 300 that is 200 wide, the mark
        // belongs at 300 + 100 + 5 = 405. Working from the measured width keeps the check valid
        // whatever the text.
        EXPECT_EQ(worldPosition(mark),
                  engine::Vec2(line->getPositionX() + line->getContentSize().width / 2.f + 5.f,
                               line->getPositionY()));
        EXPECT_EQ(mark->getScale(), 0.5f);
    }
    EXPECT_TRUE(shows(sprites[1], "StageEnd/stars" + std::to_string(c.stars) + ".png"));
}

// With no condition met the clear still earns one star. Each condition is then met alone, so a
// mark tied to the wrong flag would show up as a check where a cross belongs.
INSTANTIATE_TEST_SUITE_P(Marks, RewardMarksTest,
                         ::testing::Values(MarkCase{"None", false, false, false, false, 1},
                                           MarkCase{"ClassRepresentativeOnly", true, false, false, false, 2},
                                           MarkCase{"NoContinuesOnly", false, true, false, false, 2},
                                           MarkCase{"NoStudentFaintedOnly", false, false, true, false, 2},
                                           MarkCase{"ProtagonistOnly", false, false, false, true, 2},
                                           MarkCase{"AllButTheProtagonist", true, true, true, false, 4}),
                         velmora_test::caseName<MarkCase>);

// Follows a best first clear from entry to exit. Everything is credited and saved while the screen
// is being made; the close button then only steps through the loot boxes, first-clear loot before
// perfect loot, and the scene changes after the last one is closed.
TEST_F(RewardTest, FirstClearWithEveryConditionGivesAllItsLootAndShowsItBeforeLeaving) {
    open(perfectClear("1時間目"));
    GameControl* game = GameControl::getInstance();
    EXPECT_EQ(game->getCurrentExperience(), 25);
    EXPECT_EQ(game->getCurrentGold(), 100);
    EXPECT_EQ(game->getCurrentItems("umehara_item"), 1);
    EXPECT_EQ(game->getCurrentExoticMatter(), kStartingExoticMatter + 3);
    const engine::ValueMap saved = savedData();
    // Read from disk before any tap, so the clear must have been saved along with the making of
    // the screen. The state 5 is the clear plus its four conditions.
    EXPECT_EQ(saved.at("cleared_stages").asValueMap().at("1時間目").asValueMap().at("clear_state").asInt(),
              5);
    EXPECT_EQ(savedInt("last_completed_stage"), 1);
    for (const char* line : {"First time clear:", "Giving 100 of gold", "Giving 1 of umehara_item",
                             "First perfect clear:", "Giving 3 of exotic_matter"}) {
        EXPECT_TRUE(logged(line)) << line;
    }
    // The 25 experience is below the 50 of the protagonist's first level, so no level-up box
    // stands between the player and the close button.
    EXPECT_TRUE(boxes().empty());

    tapClose();
    EXPECT_TRUE(logged("Close Button Pressed"));
    EXPECT_TRUE(logged("Showing first time clear loot..."));
    EXPECT_FALSE(closeButton()->isEnabled());
    EXPECT_FALSE(isShown(screenLabels().front())) << "the box stands over an emptied screen";
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(titleOf(topBox()), text("stage_end_base_loot"));
    EXPECT_TRUE(contains(textsOf(topBox()), "100"));
    EXPECT_EQ(topBox()->getLocalZOrder(), 1136);

    closeTopBox();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(titleOf(topBox()), text("stage_end_bonus_loot"));
    EXPECT_TRUE(contains(textsOf(topBox()), "3"));
    EXPECT_FALSE(leftForTheStageMap());

    closeTopBox();
    app->runFrames(1);
    EXPECT_TRUE(leftForTheStageMap());
    EXPECT_EQ(platform::Advertising::getInstance().log().count("cleanupStageClearInterstitial"), 1u);
    EXPECT_EQ(GameControl::getInstance()->getCurrentGold(), 100) << "the boxes only show the loot";
}

// An earlier state of the stage, a new clear, and what must come of them. clearState is the best
// result kept in the save, while stars is what this clear earned, so the two differ when a replay
// does worse. closeLine and boxTitleKeys tell what the close button leads to; an empty list means
// that it leaves without showing a box.
struct ReplayCase {
    const char* name;
    const char* course;
    int previousStars;  // 0: never cleared
    bool conditions;    // all four met, else none but the class representative's
    int experience;
    int clearState;
    int gold;
    int exoticMatter;  // beyond the starting gift
    int energyDrinks;
    int stars;
    const char* closeLine;
    std::vector<const char*> boxTitleKeys;
};

class RewardReplayTest : public RewardTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(RewardReplayTest, CreditsWhatTheClearEarnsAndShowsItsLootOnClose) {
    const ReplayCase& c = GetParam();
    // The first flag is fixed at true, so a case with conditions false earns 2 stars and one with
    // conditions true earns 5.
    open(clear(c.course, true, c.conditions, c.conditions, c.conditions), [&c](GameControl& game) {
        // Leaves the stage without a record, which is what makes the coming clear count as the
        // first.
        if (c.previousStars == 0) return;
        StageClearInfo previous;
        previous.course_id = c.course;
        previous.clear_state = c.previousStars;
        game.setStageClearInfo(std::atoi(c.course), previous, {});
    });
    GameControl* game = GameControl::getInstance();
    EXPECT_EQ(game->getCurrentExperience(), c.experience);
    EXPECT_EQ(screenLabels()[kExperience]->getString(),
              text("stage_end_gained_experience") + " +" + std::to_string(c.experience));
    // Memory and file must agree on the best result: 4 before and 2 now stays 4, while 3 before
    // and 5 now becomes 5.
    EXPECT_EQ(game->getStageClearInfo(c.course).clear_state, c.clearState);
    EXPECT_EQ(
        savedData().at("cleared_stages").asValueMap().at(c.course).asValueMap().at("clear_state").asInt(),
        c.clearState);
    EXPECT_EQ(game->getCurrentGold(), c.gold);
    EXPECT_EQ(game->getCurrentExoticMatter(), kStartingExoticMatter + c.exoticMatter);
    // The time_seed item of the second stage is counted here, as an energy drink.
    EXPECT_EQ(game->getCurrentEnergyDrinks(), c.energyDrinks);
    EXPECT_TRUE(shows(contentSprites()[1], "StageEnd/stars" + std::to_string(c.stars) + ".png"))
        << "this clear's stars, not the best";

    tapClose();
    EXPECT_TRUE(logged(c.closeLine));
    for (const char* key : c.boxTitleKeys) {
        SCOPED_TRACE(key);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(titleOf(topBox()), text(key));
        EXPECT_FALSE(leftForTheStageMap());
        closeTopBox();
    }
    app->runFrames(1);
    EXPECT_TRUE(leftForTheStageMap());
}

// Together the rows keep the two kinds of loot apart. Base loot is paid only when the stage had no
// earlier clear, once loot only for the first clear with five stars, and experience is halved when
// a record exists. So a perfect replay over 3 stars pays 12 experience and 3 exotic matter but no
// gold. A stage absent from the rules pays nothing, yet its clear is still recorded with 5.
INSTANTIATE_TEST_SUITE_P(
    Clears, RewardReplayTest,
    ::testing::Values(
        // Half of 25 is 12.5, paid as 12.
        ReplayCase{"PerfectReplayOfAThreeStarClear",
                   "1時間目",
                   3,
                   true,
                   12,
                   5,
                   0,
                   3,
                   0,
                   5,
                   "Showing first time PERFECT clear loot...",
                   {"stage_end_bonus_loot"}},
        ReplayCase{
            "FewerStarsThanBefore", "1時間目", 4, false, 12, 4, 0, 0, 0, 2, "Not showing any loot.", {}},
        ReplayCase{"PerfectAgain", "1時間目", 5, true, 12, 5, 0, 0, 0, 5, "Not showing any loot.", {}},
        ReplayCase{"FirstClearShortOfPerfect",
                   "1時間目",
                   0,
                   false,
                   25,
                   2,
                   100,
                   0,
                   0,
                   2,
                   "Showing first time clear loot...",
                   {"stage_end_base_loot"}},
        ReplayCase{"FirstPerfectClearWithoutFirstClearLoot",
                   "2時間目",
                   0,
                   true,
                   40,
                   5,
                   0,
                   0,
                   1,
                   5,
                   "Showing first time PERFECT clear loot...",
                   {"stage_end_bonus_loot"}},
        ReplayCase{"StageWithoutLoot", "3時間目", 0, true, 10, 5, 0, 0, 0, 5, "Not showing any loot.", {}},
        ReplayCase{
            "StageMissingFromTheRewards", "9時間目", 0, true, 0, 5, 0, 0, 0, 5, "Not showing any loot.", {}}),
    velmora_test::caseName<ReplayCase>);

struct ContainerCase {
    const char* name;
    bool unlocked;
    int holding;
    int remainingCost;
    int contained;
};

class RewardContainerTest : public RewardTest, public ::testing::WithParamInterface<ContainerCase> {};

TEST_P(RewardContainerTest, PutsTheRemainingCostIntoTheContainerUpToItsCapacity) {
    const ContainerCase& c = GetParam();
    RoomClearedInfo info = perfectClear("3時間目");
    info.remaining_cost = c.remainingCost;
    open(info, [&c](GameControl& game) {
        if (c.unlocked) game.unlockContainer();
        game.setContainedCost(c.holding);
    });
    // The line shows the whole leftover even when part of it does not fit: with 40 held and 30
    // left over it reads 30, while the container stops at 50.
    EXPECT_EQ(screenLabels()[kRemainingCost]->getString(),
              text("stage_end_remaining_cost") + " " + std::to_string(c.remainingCost));
    EXPECT_EQ(GameControl::getInstance()->getContainedCost(), c.contained);
    EXPECT_EQ(savedInt("contained_cost"), c.contained);
}

// The first two rows differ only in the unlock and expect the same 50, so the container fills even
// while locked. The others stay below capacity: 10 + 30 = 40, and 10 + 0 = 10 when nothing is left
// over.
INSTANTIATE_TEST_SUITE_P(
    Container, RewardContainerTest,
    ::testing::Values(ContainerCase{"LockedAndOverflowing", false, RewardTest::kContainerCapacity - 10, 30,
                                    RewardTest::kContainerCapacity},
                      ContainerCase{"UnlockedAndOverflowing", true, RewardTest::kContainerCapacity - 10, 30,
                                    RewardTest::kContainerCapacity},
                      ContainerCase{"RoomToSpare", false, 10, 30, 40},
                      ContainerCase{"NothingLeft", true, 10, 0, 10}),
    velmora_test::caseName<ContainerCase>);

// A pool of 120 (95 before, 25 from the stage) pays the protagonist's levels at 50 and 60.
TEST_F(RewardTest, TheProtagonistLevelsFromHisOwnPoolOneBoxPerLevelInOrder) {
    // The pool goes 120 - 50 = 70, then 70 - 60 = 10, far below the 1000 of the third level, so
    // exactly two boxes follow. The turn of the other students comes only after his last box is
    // closed, which is why the auto level up line must be missing until then.
    open(perfectClear("1時間目"), [](GameControl& game) {
        game.setCurrentShujinkouExperience(95);
        game.saveGameDataFile();
    });
    const std::string title = levelUpTitle("shujinkou");
    const std::string attack = text("level_up_box_stat_attack");
    ASSERT_EQ(boxes().size(), 1u) << "the first level-up shows at once";
    EXPECT_EQ(titleOf(topBox()), title);
    // Damage is 100 * (1 + power), so power 0.5 adds 50. The next box shows the gain over the
    // level before, not over level 0: 0.75 - 0.5 gives 25.
    EXPECT_TRUE(contains(textsOf(topBox()), attack + ": +50")) << "damage 100 -> 150";
    EXPECT_EQ(topBox()->getLocalZOrder(), 1136);
    EXPECT_EQ(levelUpSounds(), 1);
    EXPECT_FALSE(logged("Auto level up is off."));

    closeTopBox();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(titleOf(topBox()), title);
    EXPECT_TRUE(contains(textsOf(topBox()), attack + ": +25")) << "damage 150 -> 175";
    EXPECT_EQ(levelUpSounds(), 2);

    closeTopBox();
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(logged("Auto level up is off."));
    EXPECT_EQ(levelUpSounds(), 2);

    GameControl* game = GameControl::getInstance();
    EXPECT_EQ(game->getCharacterCurrentExpLevel("shujinkou"), 2);
    EXPECT_EQ(savedInt("current_shujinkou_experience"), 10);
    EXPECT_EQ(game->getCurrentExperience(), 25) << "the shared pool pays nothing for him";
}

// 40 saved and 25 from the stage pay three levels at 20: tennis and hara (level 0, in unlock order), then
// umehara (the first of the three at level 1).
TEST_F(RewardTest, AutomaticLevelUpsFollowOneBoxAtATimeLowestLevelFirst) {
    // The shared pool goes 65, 45, 25, 5 and stops there, as the next level costs 20. The
    // protagonist's own pool holds just the stage's 25, short of his 50, so no box of his comes
    // first.
    open(perfectClear("1時間目"), [](GameControl& game) {
        // The unlock order settles ties, so umehara, unlocked first, would lead if it were not for
        // the level given on the next line.
        for (const char* name : {"umehara", "tennis", "hara"}) game.unlockCharacter(name);
        game.levelUpCharacter("umehara");
        game.addExperience(40);
        // Set before the screen is made, because the first automatic level-up already takes place
        // on entry.
        engine::UserDefault::getInstance()->setBoolForKey("auto_level_up", true);
    });
    for (const char* student : {"tennis", "hara", "umehara"}) {
        SCOPED_TRACE(student);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(titleOf(topBox()), levelUpTitle(student));
        EXPECT_TRUE(
            logged(std::string("Enough experience to level up '") + student + "' + auto level up is on."));
        closeTopBox();
    }
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(logged("No more students to auto level up."));
    EXPECT_EQ(levelUpSounds(), 3);

    GameControl* game = GameControl::getInstance();
    EXPECT_EQ(game->getCurrentExperience(), 5);
    const engine::ValueMap levels = savedData().at("character_levels").asValueMap();
    EXPECT_EQ(levels.at("umehara").asInt(), 2);
    EXPECT_EQ(levels.at("tennis").asInt(), 1);
    EXPECT_EQ(levels.at("hara").asInt(), 1);
}

// shown counts interstitials accepted, not asked for: the request is made in both cases, and an
// earlier press of the close button means that it is turned down.
struct InterstitialCase {
    const char* name;
    bool closePressedFirst;
    int shown;
};

class RewardInterstitialTest : public RewardTest, public ::testing::WithParamInterface<InterstitialCase> {};

// Samples around the one-second mark: after 0.9 s nothing has been asked for, after 1.1 s there is
// one request, and after 4.1 s there is still just one, so the offer is not repeated.
TEST_P(RewardInterstitialTest, OfferedAfterASecondAndAcceptedOnceWhileTheCloseButtonWaits) {
    const InterstitialCase& c = GetParam();
    // The first clear's loot box keeps the screen up once the close button is pressed.
    open(perfectClear("1時間目"));
    const platform::Advertising& ads = platform::Advertising::getInstance();
    if (c.closePressedFirst) tapClose();
    app->runSeconds(0.9);
    EXPECT_EQ(ads.log().count("showStageClearInterstitial"), 0u);
    app->runSeconds(0.2);
    EXPECT_EQ(ads.log().count("showStageClearInterstitial"), 1u);
    app->runSeconds(3.0);
    EXPECT_EQ(ads.log().count("showStageClearInterstitial"), 1u);
    EXPECT_EQ(ads.getInterstitialsShown(), c.shown);
    EXPECT_EQ(screen()->hasAcceptedAdvertisement(), c.shown == 1);
}

INSTANTIATE_TEST_SUITE_P(Interstitial, RewardInterstitialTest,
                         ::testing::Values(InterstitialCase{"CloseButtonWaiting", false, 1},
                                           InterstitialCase{"CloseButtonPressed", true, 0}),
                         velmora_test::caseName<InterstitialCase>);

// Relaunches without a single tap, while the first of two level-up boxes is still open. What is
// read afterwards has to come from the save, so both levels, the loot, the clear and the unlock
// must be written when the screen is made and not when its boxes are closed.
TEST_F(RewardTest, AKillRightAfterTheScreenIsMadeLosesNothing) {
    RoomClearedInfo info = perfectClear("1時間目");
    info.characters = {"umehara"};
    open(info, [](GameControl& game) {
        game.setCurrentShujinkouExperience(95);
        game.saveGameDataFile();
    });
    relaunch();

    GameControl* game = GameControl::getInstance();
    EXPECT_EQ(game->getCurrentExperience(), 25);
    // Only the stage's 25: the 95 seeded into the protagonist's own pool is not part of this
    // total.
    EXPECT_EQ(game->getTotalExperience(), 25);
    // 95 + 25 - 50 - 60 = 10, although neither level-up box was closed.
    EXPECT_EQ(game->getCurrentShujinkouExperience(), 10);
    EXPECT_EQ(game->getCharacterCurrentExpLevel("shujinkou"), 2);
    EXPECT_EQ(game->getStageClearInfo("1時間目").clear_state, 5);
    EXPECT_EQ(game->getLastCompletedStage(), 1);
    EXPECT_TRUE(game->isUnlockedCharacter("umehara"));
    EXPECT_EQ(game->getCurrentGold(), 100);
    EXPECT_EQ(game->getCurrentItems("umehara_item"), 1);
    EXPECT_EQ(game->getCurrentExoticMatter(), kStartingExoticMatter + 3);
    // The 7 left over by clear(), put into a container that was empty.
    EXPECT_EQ(game->getContainedCost(), 7);
}

}  // namespace
