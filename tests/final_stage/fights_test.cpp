// The fights the script stages: the teacher's attack on all and Nakamura's heal after it, Nakamura's
// rescue of Hara, a defeat before the wipe, and the wipe, after which nobody gets up again.

#include <gtest/gtest.h>

#include <algorithm>

#include "battle_ui/damage_box.h"
#include "final_stage/final_stage_fixture.h"
#include "services/audio_manager.h"
#include "services/engine/scene/scene.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

bool standing(const FinalStageUnit* unit) {
    return unit->getCurrentHP() > 0 && unit->isVisible();
}

TEST_F(FinalStageTest, TheTeachersAttackDownsTheCalledStudentsNearestFirstAndNakamuraRaisesThem) {
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(reachState(3));
    FinalStageUnit* shujinkou = ally("shujinkou");
    FinalStageUnit* umehara = ally("umehara");
    ASSERT_TRUE(callIn("umehara"));
    ASSERT_TRUE(callIn("shujinkou"));
    ASSERT_TRUE(runUntil([&] { return shujinkou->isVisible() && umehara->isVisible(); }, 3.0));
    ASSERT_TRUE(reachState(7));
    seekMusic(14.45f);
    ASSERT_TRUE(runWhileState(7));

    // He stands further left, so he is nearer the teacher and hit first; each hit 0.2 s after the last.
    ASSERT_LT(shujinkou->getPositionX(), umehara->getPositionX());
    runSeconds(0.2);
    EXPECT_EQ(shujinkou->getCurrentHP(), 0);
    EXPECT_GT(umehara->getCurrentHP(), 0);
    EXPECT_NE(stage()->getPosition(), engine::Vec2()) << "the screen shakes";
    runSeconds(0.2);
    EXPECT_EQ(umehara->getCurrentHP(), 0);
    EXPECT_TRUE(showsText("final_dialogue_3")) << "he says he cannot move";
    EXPECT_TRUE(standing(ally("hara"))) << "the healer and the representative are spared";
    EXPECT_TRUE(standing(ally("nakamura")));
    runSeconds(0.5);
    EXPECT_EQ(stage()->getPosition(), engine::Vec2()) << "and comes back to rest";
    EXPECT_FALSE(stage()->isCutSceneStarted());

    ASSERT_TRUE(reachState(9));
    seekMusic(18.45f);
    ASSERT_TRUE(runWhileState(9));
    ASSERT_TRUE(runUntil([&] { return standing(shujinkou) && standing(umehara); }, 3.0));
    // Back where they started (they may have taken a first step since).
    for (FinalStageUnit* raised : {shujinkou, umehara}) {
        EXPECT_EQ(raised->getCurrentHP(), raised->getMaxHP());
        EXPECT_NEAR(raised->getPositionX(), raised->getStartingPosition().x, 1.f) << raised->getName();
        EXPECT_EQ(raised->getPositionY(), raised->getStartingPosition().y) << raised->getName();
    }
}

TEST_F(FinalStageTest, NakamuraRaisesHaraOnlyOnceInSixtySeconds) {
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(reachState(3));
    FinalStageUnit* hara = ally("hara");
    hara->setHpPercent(0.f);
    EXPECT_TRUE(logged("Student hara fained."));
    runSeconds(1.4);
    EXPECT_EQ(hara->getCurrentHP(), 0);
    runSeconds(0.2);
    EXPECT_EQ(hara->getCurrentHP(), hara->getMaxHP()) << "raised 1.5 s after she fell";

    runSeconds(5.0);
    hara->setHpPercent(0.f);
    EXPECT_NE(velmora_testing::findFirstOfType<DamageBox>(app->runningScene()), nullptr)
        << "the second fall only shows her cut-in";
    runSeconds(3.0);
    EXPECT_EQ(hara->getCurrentHP(), 0) << "not again within the minute";
}

TEST_F(FinalStageTest, WhenEveryStudentFallsBeforeTheWipeTheEndingStartsTheNextFrame) {
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(reachState(3));
    ASSERT_TRUE(callIn("umehara"));
    FinalStageUnit* umehara = ally("umehara");
    ASSERT_TRUE(runUntil([umehara] { return umehara->isVisible(); }, 3.0));
    for (const engine::RefPtr<FinalStageUnit>& unit : FinalStageUnit::allies) {
        if (unit->isVisible()) unit->setHpPercent(0.f);
    }
    runFrames(1);
    EXPECT_TRUE(stage()->isCutSceneStarted());
    EXPECT_FALSE(stage()->isWipeDone()) << "the defeat path";
    // The music fades out through the stage's tweens over 2 s, and the music volume comes back after.
    AudioManager* audio = AudioManager::getInstance();
    const float volume = audio->getBGMVolume();
    runSeconds(1.0);
    EXPECT_LT(audio->getBGMVolume(), volume * 0.6f);
    EXPECT_GT(audio->getBGMVolume(), volume * 0.4f);
    EXPECT_EQ(linesStartingWith("Final cutscene started at:").size(), 1u) << "the ending starts once";
    runSeconds(1.2);
    EXPECT_EQ(audio->getBGMVolume(), volume);
}

// The wipe's targets are fixed as it starts; whoever is on the way back then (a student being called
// in, Hara about to be raised) must not stand after it, or the ending would wait for ever.
TEST_F(FinalStageTest, AfterTheWipeNobodyGetsUpAgainAndTheEndingStarts) {
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(reachState(19));
    seekMusic(320.9f);
    runFrames(1);
    FinalStageUnit* tennis = ally("tennis");
    ASSERT_TRUE(callIn("tennis"));
    seekMusic(322.f);
    ASSERT_TRUE(runWhileState(19));
    FinalStageUnit* hara = ally("hara");
    hara->setHpPercent(0.f);
    ASSERT_TRUE(runWhileState(20));
    ASSERT_TRUE(stage()->isWipeDone());
    ASSERT_FALSE(tennis->isVisible()) << "she is still being called in as the wipe starts";

    ASSERT_TRUE(runUntil([this] { return stage()->isCutSceneStarted(); }, 3.0));
    ASSERT_TRUE(runUntil([this] { return musicPosition() > 324.5f; }, 3.0));
    EXPECT_FALSE(standing(tennis)) << "her call came too late";
    EXPECT_EQ(tennis->getCurrentHP(), 0)
        << "she went down with the others, though she was not there to be hit";
    EXPECT_EQ(hara->getCurrentHP(), 0) << "Nakamura's rescue came too late";
    EXPECT_TRUE(std::none_of(FinalStageUnit::allies.begin(), FinalStageUnit::allies.end(),
                             [](const engine::RefPtr<FinalStageUnit>& unit) { return standing(unit); }));
    EXPECT_FALSE(logged("Student tennis fained.")) << "falls after the wipe are not reported";
}

}  // namespace
}  // namespace velmora_test
