// The loading hub as a player meets it: a black screen with its caption for a tenth of a second, then
// the next step, or the chapter, the conversation and the stage, each through a fresh hub.

#include <gtest/gtest.h>

#include "app/shell_test_fixture.h"
#include "battle/student.h"
#include "data/game_control.h"
#include "final_stage/final_stage_unit.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/label.h"
#include "services/language_manager.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

using velmora_testing::findFirstOfType;
using velmora_testing::isShown;
using velmora_testing::worldPosition;

RestoreInfo restoreAtWave(int wave) {
    RestoreInfo restore;
    restore.course_id = "3時間目";
    restore.wave_number = wave;
    restore.cost_multiplier = 0.75f;
    RestoreInfo::StudentState student;
    student.name = "umehara";
    student.hp = 41;
    student.ascension_level = 1;
    student.x = 208;
    student.y = 448;
    restore.students.push_back(student);
    return restore;
}

TEST_F(ShellTest, StepFormShowsItsCaptionThenRunsTheStepAfterATenthOfASecond) {
    int ran = 0;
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
    EXPECT_EQ(worldPosition(caption), engine::Vec2(320, 568));
    EXPECT_LE(caption->getContentSize().width, 400.f);

    // The hub entered in the launch frame; its delay ends in the sixth frame counted from there.
    app->runFrames(4);
    EXPECT_EQ(ran, 0);
    app->runFrames(1);
    EXPECT_EQ(ran, 1);
    app->runSeconds(1);
    EXPECT_EQ(ran, 1) << "the step runs once";
}

TEST_F(ShellTest, EmptyChapterAndConversationGoStraightToTheStage) {
    launchWith([] { return LoadingScene::createLoadingScene(MangaInfo(), "", "1時間目", RestoreInfo()); });
    app->runSeconds(0.2);
    ASSERT_NE(runningDestination(), nullptr);
    EXPECT_EQ(runningDestination()->kind, "stage");
    EXPECT_EQ(runningDestination()->argument, "1時間目");
    EXPECT_EQ(made, std::vector<std::string>{"stage:1時間目"});
    EXPECT_TRUE(app->logged("LoadingScene::createLoadingScene('','','1時間目')"));
    EXPECT_TRUE(app->logged("LoadingScene: Showing Stage"));
}

TEST_F(ShellTest, ChapterThenConversationThenStageEachThroughAFreshHub) {
    MangaInfo intro;
    intro.name = "Intro";
    intro.characterName = "umehara";
    const RestoreInfo restore = restoreAtWave(2);
    launchWith([&] { return LoadingScene::createLoadingScene(intro, "talk_1", "3時間目", restore); });
    app->runSeconds(0.2);
    ASSERT_NE(runningDestination(), nullptr);
    EXPECT_EQ(runningDestination()->kind, "manga");
    EXPECT_EQ(runningDestination()->argument, "3時間目") << "the reader is told the stage that follows";

    runningDestination()->done();
    app->runFrames(1);
    EXPECT_NE(findFirstOfType<LoadingScene>(app->runningScene()), nullptr) << "a second hub";
    app->runSeconds(0.2);
    ASSERT_NE(runningDestination(), nullptr);
    EXPECT_EQ(runningDestination()->kind, "dialogue");

    runningDestination()->done();
    app->runSeconds(0.3);
    ASSERT_NE(runningDestination(), nullptr);
    EXPECT_EQ(runningDestination()->kind, "stage");
    const RestoreInfo& reached = runningDestination()->restore;
    EXPECT_EQ(reached.wave_number, 2) << "the restore record reaches the stage unchanged";
    EXPECT_EQ(reached.course_id, restore.course_id);
    EXPECT_FLOAT_EQ(reached.cost_multiplier, restore.cost_multiplier);
    ASSERT_EQ(reached.students.size(), 1u);
    EXPECT_EQ(reached.students[0].name, "umehara");
    EXPECT_EQ(reached.students[0].hp, 41);
    EXPECT_EQ(reached.students[0].ascension_level, 1);
    EXPECT_FLOAT_EQ(reached.students[0].x, 208);
    EXPECT_FLOAT_EQ(reached.students[0].y, 448);
    EXPECT_EQ(made, (std::vector<std::string>{"manga:Intro", "dialogue:talk_1", "stage:3時間目"}));
    EXPECT_TRUE(app->logged("LoadingScene::createLoadingScene('Intro','talk_1','3時間目')"));
    EXPECT_TRUE(app->logged("LoadingScene::createLoadingScene('','talk_1','3時間目')"));
    EXPECT_TRUE(app->logged("LoadingScene::createLoadingScene('','','3時間目')"));
    EXPECT_TRUE(app->logged("LoadingScene: Showing Manga"));
    EXPECT_TRUE(app->logged("LoadingScene: Showing Dialogue"));
}

struct GloveCase {
    const char* name;
    const char* course;
    int wave;
    bool chargeUsed;
    bool studentMultiplierChanges;
    bool finalMultiplierChanges;
};

void PrintTo(const GloveCase& c, std::ostream* out) {
    *out << "course " << c.course << ", wave " << c.wave;
}

class GloveChargeTest : public ShellTest, public ::testing::WithParamInterface<GloveCase> {};

TEST_P(GloveChargeTest, AFreshStartOrTheFinalStageUsesOneGloveCharge) {
    const GloveCase& c = GetParam();
    launchWith([&] {
        GameControl::getInstance()->addGloveDurability(2);
        return LoadingScene::createLoadingScene(MangaInfo(), "", c.course, restoreAtWave(c.wave));
    });
    app->runSeconds(0.2);
    ASSERT_NE(runningDestination(), nullptr);
    GameControl* control = GameControl::getInstance();
    EXPECT_EQ(control->getGloveDurability(), c.chargeUsed ? 1 : 2);
    const float reduced = 1.0f - control->getGloveCostReduction();
    EXPECT_FLOAT_EQ(Student::cost_multiplier, c.studentMultiplierChanges ? reduced : 1.0f);
    EXPECT_FLOAT_EQ(FinalStageUnit::cost_multiplier, c.finalMultiplierChanges ? reduced : 1.0f);
    char line[64];
    std::snprintf(line, sizeof line, "Dark Matter multiplier changed -> (%f)", reduced);
    EXPECT_EQ(app->logged(line), c.chargeUsed);
    if (runningDestination()->kind != "stage") return;
    // A resumed stage gets the caller's record; a fresh start gets the default one, whatever was passed.
    const RestoreInfo& given = runningDestination()->restore;
    const bool resumed = c.wave >= 0;
    EXPECT_EQ(given.wave_number, c.wave);
    EXPECT_EQ(given.course_id, resumed ? "3時間目" : "");
    EXPECT_EQ(given.students.size(), resumed ? 1u : 0u);
    EXPECT_FLOAT_EQ(given.cost_multiplier, resumed ? 0.75f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Hub, GloveChargeTest,
    ::testing::Values(GloveCase{"fresh_room", "2時間目", -1, true, true, false},
                      GloveCase{"room_resumed_at_wave_0", "2時間目", 0, false, false, false},
                      GloveCase{"room_resumed_at_wave_4", "2時間目", 4, false, false, false},
                      GloveCase{"fresh_final_stage", "final_stage", -1, true, false, true},
                      GloveCase{"final_stage_resumed_at_wave_3", "final_stage", 3, true, false, true}),
    caseName<GloveCase>);

TEST_F(ShellTest, WithoutAGloveChargeTheStageStartsAtFullCost) {
    launchWith([] { return LoadingScene::createLoadingScene(MangaInfo(), "", "2時間目", RestoreInfo()); });
    app->runSeconds(0.2);
    ASSERT_NE(runningDestination(), nullptr);
    EXPECT_FLOAT_EQ(Student::cost_multiplier, 1.0f);
    EXPECT_EQ(GameControl::getInstance()->getGloveDurability(), 0);
}

}  // namespace
}  // namespace velmora_test
