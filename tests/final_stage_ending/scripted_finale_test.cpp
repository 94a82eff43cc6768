// The scripted ending's second half as the player lives it: the teacher's cry shaking on screen, the four
// last words, punch mode (three seconds of it whatever the taps), the black finish and "game_clear", and
// a tap into the credits. Taps before their time do nothing, and leaving cancels what was still to come.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "final_stage/final_stage_unit.h"
#include "final_stage_ending/ending_fixture.h"
#include "services/audio_manager.h"
#include "services/engine/assets/texture2d.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "services/language_manager.h"
#include "story/credits_scene.h"
#include "story/dialogue.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

using velmora_testing::findAll;
using velmora_testing::findAllOfType;
using velmora_testing::findFirstOfType;
using velmora_testing::findShownText;
using velmora_testing::isShown;
using velmora_testing::showsFrame;
using velmora_testing::worldPosition;

const engine::Vec2 kAnywhere(320.f, 800.f);

std::string text(const std::string& key) {
    return LanguageManager::getInstance()->getStringForKey(key);
}

class ScriptedFinaleTest : public FinalEndingTest {
  protected:
    // Through the wipe, the revival and the shots; `shots` is the app time they started at.
    bool reachTheShots() {
        if (!enterFinalStage() || !reachScriptedEnding(324.f) ||
            !runUntilLogged("Shots started at: ", 40.0)) {
            return false;
        }
        shots = app->elapsedSeconds();
        return true;
    }
    void runUntilSince(double from, double seconds) {
        app->runSeconds(from + seconds - app->elapsedSeconds());
    }

    engine::Sprite* cry() const {
        const std::vector<engine::Node*> found = findAll(stage(), [](engine::Node* n) {
            auto* sprite = dynamic_cast<engine::Sprite*>(n);
            return sprite && showsFrame(sprite, "FinalStage/onomatope/suffering.png");
        });
        return found.empty() ? nullptr : static_cast<engine::Sprite*>(found.front());
    }

    // The teacher's hurt face, a picture of its own file.
    engine::Sprite* hurtFace() const {
        const std::string file = "images/funatsu_damaged.png";
        for (engine::Sprite* sprite : findAllOfType<engine::Sprite>(stage())) {
            const engine::Texture2D* texture = sprite->getTexture();
            const std::string path = texture ? texture->getPath() : "";
            if (path.size() >= file.size() &&
                path.compare(path.size() - file.size(), file.size(), file) == 0) {
                return sprite;
            }
        }
        return nullptr;
    }

    bool heardAnyPunchSince(double from) const {
        return heardSince("attack_yanki.mp3", from) || heardSince("attack_umehara.mp3", from);
    }

    double shots = 0.0;
};

TEST_F(ScriptedFinaleTest, TheLastWordsThePunchesAndGameClearLeadIntoTheCredits) {
    ASSERT_TRUE(reachTheShots());

    // Four shots 0.1 s apart (each drawn 30 points over its point), then his hurt face in the middle for
    // half a second.
    const engine::Vec2 hits[] = {{500.f, 598.f}, {400.f, 628.f}, {550.f, 628.f}, {450.f, 628.f}};
    std::vector<engine::Vec2> seen;
    while (app->elapsedSeconds() - shots < 0.5) {
        for (engine::Sprite* hit : findAllOfType<engine::Sprite>(stage())) {
            if (!isShown(hit) || !showsFrame(hit, "Onomatopoeia/student_miriota_attack.png")) continue;
            const engine::Vec2 at = worldPosition(hit);
            if (std::find(seen.begin(), seen.end(), at) == seen.end()) seen.push_back(at);
        }
        app->runFrames(1);
    }
    EXPECT_EQ(seen, std::vector<engine::Vec2>(std::begin(hits), std::end(hits)));
    runUntilSince(shots, 0.6);
    ASSERT_NE(hurtFace(), nullptr);
    EXPECT_TRUE(isShown(hurtFace()));
    EXPECT_EQ(worldPosition(hurtFace()), engine::Vec2(320.f, 568.f));
    runUntilSince(shots, 1.0);
    EXPECT_EQ(hurtFace(), nullptr);

    // The teacher's cry shakes around its place, never more than 10 points off.
    runUntilSince(shots, 1.3);
    engine::Sprite* suffering = cry();
    ASSERT_NE(suffering, nullptr);
    const engine::Vec2 first = worldPosition(suffering);
    app->runFrames(1);
    const engine::Vec2 second = worldPosition(suffering);
    EXPECT_NE(first, second);
    for (const engine::Vec2& at : {first, second}) {
        EXPECT_LE(std::abs(at.x - 20.f), 10.f);
        EXPECT_LE(std::abs(at.y - 568.f), 10.f);
    }
    runUntilSince(shots, 2.4);
    EXPECT_EQ(cry(), nullptr);

    // Four last words, one at a time, 3.7 s apart; a tap meanwhile does nothing.
    const struct {
        const char* character;
        const char* line;
    } words[] = {{"miriota", "final_dialogue_defeated_2"},
                 {"yanki", "final_dialogue_defeated_3"},
                 {"shujinkou", "final_dialogue_defeated_4"},
                 {"yanki", "final_dialogue_defeated_5"}};
    for (size_t i = 0; i < std::size(words); ++i) {
        runUntilSince(shots, 3.0 + 3.7 * static_cast<double>(i) + 1.0);
        std::vector<Dialogue*> shown = findAllOfType<Dialogue>(stage());
        ASSERT_EQ(shown.size(), 1u) << words[i].line;
        EXPECT_TRUE(isShown(shown.front())) << words[i].line;
        EXPECT_EQ(shown.front()->getLocalZOrder(), 1136);
        EXPECT_NE(findShownText(shown.front(), text(words[i].line)), nullptr) << words[i].line;
        bool portrait = false;
        for (engine::Sprite* sprite : findAllOfType<engine::Sprite>(shown.front())) {
            portrait =
                portrait || showsFrame(sprite, std::string("DialoguesEnding/") + words[i].character + ".png");
        }
        EXPECT_TRUE(portrait) << words[i].character;
        const double tapped = app->elapsedSeconds();
        tap(kAnywhere);
        EXPECT_FALSE(heardSince("attack_shujinkou.mp3", tapped));
        ASSERT_NE(stage(), nullptr);
    }

    // Punch mode: three seconds of punches, the player's own on top.
    ASSERT_TRUE(app->runUntil([this] { return stage()->isPunchMode(); }, 5.0));
    const double punches = app->elapsedSeconds();
    for (int i = 0; i < 5; ++i) {
        const double tapped = app->elapsedSeconds();
        tap(kAnywhere);
        EXPECT_TRUE(heardSince("attack_shujinkou.mp3", tapped));
        // Wherever the tap, his punch lands in the middle (drawn 30 points over it).
        bool inTheMiddle = false;
        for (engine::Sprite* punch : findAllOfType<engine::Sprite>(stage())) {
            inTheMiddle = inTheMiddle || (showsFrame(punch, "Onomatopoeia/student_shujinkou_attack.png") &&
                                          worldPosition(punch) == engine::Vec2(320.f, 598.f));
        }
        EXPECT_TRUE(inTheMiddle);
        app->runSeconds(0.3);
    }
    ASSERT_TRUE(runUntilLogged("Stage Completed", 3.0));
    const double completed = app->elapsedSeconds();
    EXPECT_NEAR(completed - punches, 3.0, 0.12);
    EXPECT_TRUE(stage()->isStageCompleted());

    // The automatic punches go on under the black finish until it is down, then stop.
    runUntilSince(completed, 2.5);
    EXPECT_LT(AudioManager::getInstance()->getSFXVolume(), 0.7f);
    EXPECT_TRUE(heardAnyPunchSince(completed + 2.0));
    runUntilSince(completed, 5.3);
    const double finished = app->elapsedSeconds();
    EXPECT_FLOAT_EQ(AudioManager::getInstance()->getSFXVolume(), 1.f);
    EXPECT_TRUE(heardAnyPunchSince(completed + 4.5));

    // In the pause before the word a tap does nothing.
    tap(kAnywhere);
    app->runFrames(3);
    ASSERT_NE(stage(), nullptr);
    EXPECT_FALSE(stage()->isExitAllowed());
    EXPECT_EQ(findShownText(stage(), text("game_clear")), nullptr);

    runUntilSince(completed, 6.6);
    EXPECT_FALSE(heardAnyPunchSince(finished));
    EXPECT_EQ(app->countLogged("Stage Completed"), 1u);
    EXPECT_TRUE(stage()->isExitAllowed());
    EXPECT_NE(findShownText(stage(), text("game_clear")), nullptr);

    tap(kAnywhere);
    EXPECT_TRUE(
        app->runUntil([this] { return findFirstOfType<CreditsScene>(app->runningScene()) != nullptr; }, 1.0));
    EXPECT_TRUE(app->logged("Playing credits bgm."));
    EXPECT_TRUE(FinalStageUnit::allies.empty());
    EXPECT_TRUE(FinalStageUnit::enemies.empty());
}

TEST_F(ScriptedFinaleTest, LeavingDuringPunchModeCancelsEverythingStillToCome) {
    ASSERT_TRUE(reachTheShots());
    ASSERT_TRUE(app->runUntil([this] { return stage() && stage()->isPunchMode(); }, 25.0));
    app->runSeconds(0.5);
    ASSERT_TRUE(heardAnyPunchSince(app->elapsedSeconds() - 0.5));

    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    app->runFrames(2);
    ASSERT_EQ(stage(), nullptr);
    const double left = app->elapsedSeconds();
    app->runSeconds(4.0);
    EXPECT_FALSE(heardAnyPunchSince(left));
    EXPECT_FALSE(app->logged("Stage Completed"));
}

}  // namespace
}  // namespace velmora_test
