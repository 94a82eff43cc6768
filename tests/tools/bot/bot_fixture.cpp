/*
 * Brings a headless game into a stage and lets a player act on it until a condition holds. Both
 * ways in end in enterStage, which needs a launched app: it starts the touch record, replaces the
 * scene and waits for a battle. The battle and the rewards are looked up in the running scene on
 * every query, so no pointer is kept across a scene change.
 */
#include "tools/bot/bot_fixture.h"

#include <filesystem>

#include "bot/bot_player.h"
#include "progression/reward.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/scene.h"
#include "services/engine/storage/user_default.h"
#include "services/language_manager.h"
#include "testing/scene_query.h"
#include "testing/stage_road.h"

namespace velmora_test {

bool BotTest::startStage(const std::string& course, GameLanguage language) {
    if (!app->launch()) return false;
    if (language != GameLanguage::English) {
        // The language is chosen at launch from the settings, as the settings screen leaves it.
        engine::UserDefault::getInstance()->setIntegerForKey(LanguageManager::kLanguageSettingKey,
                                                             static_cast<int>(language));
        if (!app->restart()) return false;
    }
    return enterStage(course);
}

// Touches already recorded stay in the list, so a test comparing two runs clears it in between.
bool BotTest::relaunchAsNewPlayer(const std::string& course) {
    for (const char* file : {"game_info.plist", "UserDefault.plist"}) {
        std::filesystem::remove(writable.path() + "/" + file);
    }
    return app->restart() && enterStage(course);
}

bool BotTest::enterStage(const std::string& course) {
    app->setTouchObserver([this](const velmora_testing::TouchRecord& touch) { touches.push_back(touch); });
    engine::Director::getInstance()->replaceScene(velmora_testing::hubIntoStage(course));
    return app->runUntil([this] { return game() != nullptr; }, 5.0);
}

bool BotTest::play(RunPlayer& player, const std::function<bool()>& done, double maxSeconds) {
    const double until = app->elapsedSeconds() + maxSeconds;
    // Time is checked only between looks, so a gesture that runs frames of its own can pass the
    // limit.
    while (app->elapsedSeconds() < until) {
        player.step(*app);
        if (done()) return true;
        app->runFrames(1);
    }
    // The last frame ran after the last check and may be the one that met the condition.
    return done();
}

std::unique_ptr<RunPlayer> BotTest::bot(const std::string& policy) const {
    std::string error;
    std::unique_ptr<RunPlayer> player = makeBotPlayer(policy, error);
    // An ASSERT cannot be used in a function that returns a value, so an unknown policy is
    // recorded as a failure and the caller receives null.
    EXPECT_TRUE(player) << error;
    return player;
}

Game* BotTest::game() const {
    engine::Scene* scene = app->runningScene();
    return scene ? velmora_testing::findFirstOfType<Game>(scene) : nullptr;
}

bool BotTest::rewardsShown() const {
    engine::Scene* scene = app->runningScene();
    return scene && velmora_testing::findFirstOfType<Reward>(scene) != nullptr;
}

}  // namespace velmora_test
