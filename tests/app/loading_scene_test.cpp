// The loading hub as a player meets it: a black screen with its caption for a tenth of a second, then
// the next step, or the chapter, the conversation and the stage, each through a fresh hub.

#include <gtest/gtest.h>

#include <cstdio>

#include "app/shell_test_fixture.h"
#include "battle/room.h"
#include "battle/student.h"
#include "data/game_control.h"
#include "final_stage/final_stage_unit.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/label.h"
#include "services/engine/storage/user_default.h"
#include "services/language_manager.h"
#include "story/dialogue_scene.h"
#include "story/manga.h"
#include "support/case_name.h"
#include "support/final_stage_units_file.h"
#include "testing/scene_query.h"
#include "testing/stage_road.h"

namespace velmora_test {
namespace {

using velmora_testing::findFirstOfType;
using velmora_testing::isShown;
using velmora_testing::worldPosition;

// A record of "3時間目" (four waves) at `wave`: lives, cost and the listed "umehara" on its own seat.
RestoreInfo restoreAtWave(int wave) {
    // The wave counts from 0, so 0 to 3 are the four waves. A negative one stands for a fresh
    // start, in which case the other values set here must be ignored; they differ from the
    // defaults the tests expect, so that using them by mistake would show.
    RestoreInfo restore;
    restore.course_id = "3時間目";
    restore.wave_number = wave;
    restore.current_cost = 55;
    restore.nakamura_hp = 7;
    restore.cost_multiplier = 0.75f;
    RestoreInfo::StudentState student;
    student.name = "umehara";
    student.hp = 41;
    student.ascension_level = 1;
    student.x = 1;
    student.y = 3;
    restore.students.push_back(student);
    return restore;
}

using velmora_testing::afterTheRules;

// Searches the shared list of seated students and returns null for an empty seat. The pointer is
// borrowed: the list holds the reference. Cells are whole numbers held as floats, so the exact
// comparison is sound.
Student* studentOnSeat(int x, int y) {
    for (const engine::RefPtr<Student>& student : Student::students) {
        if (student->getCell() == engine::Vec2(static_cast<float>(x), static_cast<float>(y)))
            return student.get();
    }
    return nullptr;
}

TEST_F(ShellTest, StepFormShowsItsCaptionThenRunsTheStepAfterATenthOfASecond) {
    int ran = 0;
    // The step only counts its runs and opens no other scene, so the hub stays on screen and its
    // caption can be inspected.
    launchWith([&] { return LoadingScene::createLoadingScene([&] { ++ran; }, {"menu_loop.mp3"}); });

    LoadingScene* hub = findFirstOfType<LoadingScene>(app->runningScene());
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->getColor4B(), engine::Color4B(0, 0, 0, 255));
    EXPECT_EQ(hub->getContentSize(), engine::Size(640, 1136));
    EXPECT_EQ(hub->getAssetNames(), std::vector<std::string>{"menu_loop.mp3"});
    engine::Label* caption = findFirstOfType<engine::Label>(hub);
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(isShown(caption));
    EXPECT_EQ(caption->getString(), LanguageManager::getInstance()->getStringForKey("loading_text"));
    EXPECT_EQ(caption->getFontSize(), 20.f);
    EXPECT_EQ(caption->getFontName(), LanguageManager::getInstance()->getFontName(FontType(0)));
    EXPECT_EQ(caption->getTextColor(), engine::Color4B(255, 255, 255, 255));
    EXPECT_EQ(caption->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(caption->getVerticalAlignment(), engine::TextVAlignment::Center);
    EXPECT_EQ(caption->getMaxLineWidth(), 400.f);
    // The centre of the 640 x 1136 design area, in world coordinates.
    EXPECT_EQ(worldPosition(caption), engine::Vec2(320, 568));
    EXPECT_LE(caption->getContentSize().width, 400.f);

    // The hub entered in the launch frame; its delay ends in the sixth frame counted from there.
    app->runFrames(4);
    // With the launch frame counted, five frames have run: 5/60 s is about 0.083 s, still short of
    // a tenth. The next one makes 6/60 = 0.1 s and must run the step.
    EXPECT_EQ(ran, 0);
    app->runFrames(1);
    EXPECT_EQ(ran, 1);
    app->runSeconds(1);
    EXPECT_EQ(ran, 1) << "the step runs once";
}

TEST_F(ShellTest, EmptyChapterAndConversationGoStraightToTheStage) {
    launchWith(afterTheRules(
        [] { return LoadingScene::createLoadingScene(MangaInfo(), "", "1時間目", RestoreInfo()); }));
    // Twelve frames, twice the hub's delay of a tenth of a second, so one hub has time to hand
    // over to the stage. A detour through further hubs would not fit.
    app->runSeconds(0.2);
    ASSERT_NE(runningGame(), nullptr);
    EXPECT_EQ(runningGame()->getCourseName(), "1時間目");
    EXPECT_FALSE(runningGame()->isStarted()) << "a fresh start plays its intro first";
    // Both lookups search the same running scene and tell the stages apart by type alone, so this
    // makes sure the hub opened a classroom battle and not the final stage.
    EXPECT_EQ(runningFinalStage(), nullptr);
    EXPECT_TRUE(app->logged("LoadingScene::createLoadingScene('','','1時間目')"));
    EXPECT_TRUE(app->logged("LoadingScene: Showing Stage"));
}

// A conversation of one line, "talk_1", written where it wins over the shipped file.
constexpr const char* kOneLineTalk = R"(<?xml version="1.0" encoding="UTF-8"?>
<dialogues><dialogue><name>talk_1</name><position>3</position><background>classroom_1.png</background>
<conversation><line><character>nakamura</character><text>Back to your seats!</text><position>0</position></line></conversation>
</dialogue></dialogues>
)";

TEST_F(ShellTest, ChapterThenConversationThenStageEachThroughAFreshHub) {
    // Written before the launch, so the file is already in place whenever the game first reads its
    // conversations.
    ASSERT_TRUE(writeFile(writable.path() + "/parameters/Dialogues-en.xml", kOneLineTalk));
    // A new chapter with no pages: its start button shows on its title page.
    MangaInfo chapter;
    chapter.name = "Untold";
    chapter.position = 2;
    // Handed over only once, to the first hub. It has to travel through the chapter and the
    // conversation unchanged, which the checks on the battle at the end of the test rely on.
    const RestoreInfo restore = restoreAtWave(2);
    launchWith(afterTheRules([&] {
        // A player who has started the game before: the chapter is not the intro.
        engine::UserDefault::getInstance()->setBoolForKey("started", true);
        return LoadingScene::createLoadingScene(chapter, "talk_1", "3時間目", restore);
    }));
    app->runSeconds(0.2);
    ASSERT_NE(findFirstOfType<Manga>(app->runningScene()), nullptr);
    engine::Node* start =
        velmora_testing::findShownText(app->runningScene(), localizedText("manga_small_start"));
    ASSERT_NE(start, nullptr);
    app->tap(velmora_testing::worldCentre(start));
    // A single frame is enough to see the hub but too short for its delay, so the scene found next
    // is the hub itself and not yet the conversation.
    app->runFrames(1);
    EXPECT_NE(findFirstOfType<LoadingScene>(app->runningScene()), nullptr)
        << "the reader leaves through a hub";
    ASSERT_TRUE(app->runUntil(
        [this] { return findFirstOfType<DialogueScene>(app->runningScene()) != nullptr; }, 0.5));
    // Equals the `position` given to the chapter above, so finishing the chapter was recorded
    // before the conversation opened.
    EXPECT_EQ(GameControl::getInstance()->getLastCompletedManga(), 2);
    ASSERT_TRUE(app->runUntil(
        [this] {
            return velmora_testing::findShownText(app->runningScene(), "Back to your seats!") != nullptr;
        },
        0.5));
    app->runSeconds(0.5);
    app->tap(engine::Vec2(320, 568));

    // The half second is a limit, not a wait: the run stops in the frame the battle appears, so
    // little battle time passes before its restored values are read.
    ASSERT_TRUE(app->runUntil([this] { return runningGame() != nullptr; }, 0.5));
    // The battle resumes from the record the first hub was given.
    Game* game = runningGame();
    EXPECT_EQ(game->getCourseName(), "3時間目");
    EXPECT_TRUE(game->isStarted());
    EXPECT_EQ(game->getCurrentWave(), 2);
    EXPECT_EQ(game->getRoom()->lives.asInt(), 7);
    EXPECT_EQ(game->getRoom()->cost.asInt(), 55);
    EXPECT_FLOAT_EQ(Student::cost_multiplier, 0.75f);
    Student* umehara = studentOnSeat(1, 3);
    ASSERT_NE(umehara, nullptr);
    EXPECT_EQ(umehara->getName(), "umehara");
    EXPECT_EQ(umehara->getHP(), 41);
    EXPECT_EQ(umehara->getLevel(), 1);
    // Each hub takes the first step that is not empty and passes on the rest: the chapter's name
    // is gone from the second hub's line and the conversation's from the third, which leaves only
    // the stage. The order of the lines proves the road as well as its stops.
    EXPECT_TRUE(app->loggedInOrder(
        {"LoadingScene::createLoadingScene('Untold','talk_1','3時間目')", "LoadingScene: Showing Manga",
         "MangaScene: Name -> Untold", "LoadingScene::createLoadingScene('','talk_1','3時間目')",
         "LoadingScene: Showing Dialogue", "Dialogue with name: talk_1 found.",
         "LoadingScene::createLoadingScene('','','3時間目')", "LoadingScene: Showing Stage"}));
}

// The order matters: the test uses the value as an index into its list of expected multipliers, so
// a new entry needs its place in both.
enum class StudentCosts { Unchanged, Lowered, FromTheRecord };

struct GloveCase {
    const char* name;
    const char* course;
    // Negative for a fresh start. Wave 0 already counts as resumed.
    int wave;
    bool chargeUsed;
    StudentCosts studentCosts;
    // Tells whether FinalStageUnit's multiplier is lowered; in the cases below a used charge
    // lowers either this one or the students', not both.
    bool finalMultiplierChanges;
};

void PrintTo(const GloveCase& c, std::ostream* out) {
    *out << "course " << c.course << ", wave " << c.wave;
}

class GloveChargeTest : public ShellTest, public ::testing::WithParamInterface<GloveCase> {};

// The player starts with two charges, so one used leaves 1 and none used leaves 2. The final stage
// uses one even when a record is passed, while a classroom battle does so only on a fresh start
// and otherwise takes its multiplier from the record.
TEST_P(GloveChargeTest, AFreshStartOrTheFinalStageUsesOneGloveCharge) {
    const GloveCase& c = GetParam();
    // The stage's kinds, whether or not the pack holds them yet.
    ASSERT_TRUE(writeFinalStageUnits(writable.path(), plainFinalStageKinds()));
    launchWith(afterTheRules([&] {
        GameControl::getInstance()->addGloveDurability(2);
        return LoadingScene::createLoadingScene(MangaInfo(), "", c.course, restoreAtWave(c.wave));
    }));
    app->runSeconds(0.2);
    GameControl* control = GameControl::getInstance();
    EXPECT_EQ(control->getGloveDurability(), c.chargeUsed ? 1 : 2);
    const float reduced = 1.0f - control->getGloveCostReduction();
    // In the order of StudentCosts: untouched, lowered by the glove, and the 0.75 that
    // restoreAtWave puts into its record.
    const float studentCosts[] = {1.0f, reduced, 0.75f};
    EXPECT_FLOAT_EQ(Student::cost_multiplier, studentCosts[static_cast<int>(c.studentCosts)]);
    EXPECT_FLOAT_EQ(FinalStageUnit::cost_multiplier, c.finalMultiplierChanges ? reduced : 1.0f);
    char line[64];
    // %f prints six decimals, and the text has to match the logged line to the last digit. The
    // check after it works both ways: without a used charge the line must be absent.
    std::snprintf(line, sizeof line, "Dark Matter multiplier changed -> (%f)", reduced);
    EXPECT_EQ(app->logged(line), c.chargeUsed);
    // Made a std::string so that the text is compared and not two pointers. The checks after this
    // block need a classroom battle, so the final stage returns early.
    if (std::string(c.course) == "final_stage") {
        EXPECT_NE(runningFinalStage(), nullptr) << "the hub makes the final stage itself";
        EXPECT_EQ(runningGame(), nullptr);
        return;
    }
    // A resumed battle is made from the caller's record; a fresh one from the default record, whatever
    // was passed.
    Game* game = runningGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getCourseName(), c.course);
    const bool resumed = c.wave >= 0;
    EXPECT_EQ(game->isStarted(), resumed);
    EXPECT_EQ(game->getRestorePoint().wave_number, c.wave);
    // The record from restoreAtWave names "3時間目", but these cases open "2時間目": the course passed
    // to the hub must win in the battle's restore point. A fresh start leaves the id empty, as in
    // the default record.
    EXPECT_EQ(game->getRestorePoint().course_id, resumed ? c.course : "");
    EXPECT_EQ(game->getCurrentWave(), resumed ? c.wave : 0);
}

// The waves 0 and 3 are the two ends of a resumed room. Wave 0 would catch a test for "greater
// than zero" that mistook the first wave for a fresh start.
INSTANTIATE_TEST_SUITE_P(
    Hub, GloveChargeTest,
    ::testing::Values(
        GloveCase{"fresh_room", "2時間目", -1, true, StudentCosts::Lowered, false},
        GloveCase{"room_resumed_at_wave_0", "2時間目", 0, false, StudentCosts::FromTheRecord, false},
        GloveCase{"room_resumed_at_its_last_wave", "2時間目", 3, false, StudentCosts::FromTheRecord, false},
        GloveCase{"fresh_final_stage", "final_stage", -1, true, StudentCosts::Unchanged, true},
        GloveCase{"final_stage_resumed_at_wave_3", "final_stage", 3, true, StudentCosts::Unchanged, true}),
    caseName<GloveCase>);

TEST_F(ShellTest, WithoutAGloveChargeTheStageStartsAtFullCost) {
    launchWith(afterTheRules(
        [] { return LoadingScene::createLoadingScene(MangaInfo(), "", "2時間目", RestoreInfo()); }));
    app->runSeconds(0.2);
    ASSERT_NE(runningGame(), nullptr);
    EXPECT_FLOAT_EQ(Student::cost_multiplier, 1.0f);
    // A fresh start with nothing to use must leave the count at 0 and not take it below.
    EXPECT_EQ(GameControl::getInstance()->getGloveDurability(), 0);
}

// A fresh start uses a charge and lowers the cost before it is known that the course has no wave.
// Both must be undone: the count returns to 2 and the multiplier to 1, or the player would pay for
// a stage that never began.
TEST_F(ShellTest, AFreshStageWithNothingToPlayGivesItsGloveChargeBack) {
    launchWith(afterTheRules([] {
        GameControl::getInstance()->addGloveDurability(2);
        return LoadingScene::createLoadingScene(MangaInfo(), "", "99時間目", RestoreInfo());
    }));
    // Longer than the hub's delay, so that the battle has time both to open and to leave again.
    app->runSeconds(0.5);
    EXPECT_EQ(runningGame(), nullptr) << "the room has no wave: the battle leaves at once";
    EXPECT_EQ(GameControl::getInstance()->getGloveDurability(), 2);
    EXPECT_FLOAT_EQ(Student::cost_multiplier, 1.0f);
    EXPECT_TRUE(
        app->logged("LoadingScene: the stage '99時間目' cannot be played; the glove charge is given back"));
}

}  // namespace
}  // namespace velmora_test
