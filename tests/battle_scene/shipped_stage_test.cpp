// The first stage of the content pack, played from the loading hub through every wave to the rewards
// screen as a new player plays it: the intro, the copy lesson followed by a drag onto the marked seat,
// the three waves, the outro and the clear.

#include <gtest/gtest.h>

#include "battle/game.h"
#include "battle/student.h"
#include "battle_scene/battle_scene_fixture.h"
#include "battle_scene/stage_views.h"
#include "data/game_control.h"
#include "progression/reward.h"
#include "services/engine/scene/scene.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

class ShippedStageTest : public BattleSceneTest {};

TEST_F(ShippedStageTest, FirstStageFromTheHubThroughEveryWaveToTheRewards) {
    ASSERT_TRUE(startStage("1時間目"));
    const int staminaBefore = GameControl::getInstance()->getCurrentStamina();
    ASSERT_TRUE(runUntilStarted());

    // The copy lesson holds the battle and marks seat (2, 0); the player drags the first character there.
    ASSERT_TRUE(app->runUntil([this] { return game()->isTutorialPaused(); }, 10.0));
    runSeconds(2.5);
    dragCharacterToSeat(0, 2, 0);
    ASSERT_NE(studentOnSeat(2, 0), nullptr);
    EXPECT_EQ(studentOnSeat(2, 0)->getName(), "umehara");
    ASSERT_TRUE(app->runUntil([this] { return !game()->isTutorialPaused(); }, 2.0));

    const bool cleared = app->runUntil(
        [this] {
            engine::Scene* scene = app->runningScene();
            return scene && velmora_testing::findFirstOfType<Reward>(scene) != nullptr;
        },
        600.0);
    ASSERT_TRUE(cleared) << "the stage was not cleared";
    EXPECT_EQ(GameControl::getInstance()->getCurrentStamina(), staminaBefore - 2);
    EXPECT_TRUE(Student::students.empty()) << "the battle cleared its lists on its way out";

    EXPECT_TRUE(loggedInOrder({
        "LoadingScene::createLoadingScene('','','1時間目')",
        "LoadingScene: Showing Stage",
        "Game Scene: Course Name -> 1時間目.",
        "SpriteMAPNAME: spritemaps/en-OnomatopoeiaSpriteMap-0001.plist",
        "Fading elements have 4 frames.",
        "Creating Boss Effect Shader Program",
        "Setting 0 tutorials for wave '0'.",
        "Creating zombie path...",
        "Stage '1時間目' entered.",
        "Playing original BGM",
        "Intro animation (2.000000s): (Darkening 0->0.700000) (Fading 4->1)",
        "Showing generic students astral animation",
        "Animating other students",
        "Showing wave announcement: 1",
        "Setting 5 tutorials for wave '1'.",
        "++++++++++ 2 STAMINA CHARGED ++++++++++",
        "Showing tutorial override",
        "Characters toolbar pressed: 1, umehara",
        "Source character: umehara",
        "Copying umehara to generic.",
        "No Zombies remaining from wave 0.",
        "Showing wave announcement: 2",
        "Setting 0 tutorials for wave '2'.",
        "No Zombies remaining from wave 1.",
        "Showing wave announcement: 3",
        "No Zombies remaining from wave 2.",
        "Room is lightened.",
        "Game Cleared",
        "- No continues used? Completed",
        "First time clear:",
    }));
}

}  // namespace
}  // namespace velmora_test
