// The students all fall before the wipe: the music fades, the ending plays its shorter course under the
// teacher's lines and ends on "game_over", and only then does a tap lead back to the stage map.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/loading_scene.h"
#include "battle_ui/messages_box.h"
#include "battle_ui/toolbar.h"
#include "final_stage/final_stage_unit.h"
#include "final_stage/final_students_bar.h"
#include "final_stage_ending/ending_fixture.h"
#include "progression/select_course.h"
#include "services/audio_manager.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/render/program_state.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/language_manager.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

using velmora_testing::findAll;
using velmora_testing::findFirstOfType;
using velmora_testing::isShown;
using velmora_testing::shownText;
using velmora_testing::worldPosition;

// From the start of the ending, with the fixture's 1.2 s animation: the cover is down and the scene set
// at 1.5 s, lifted again at 8 s; the class slides in until 8.85 s; the teacher's panel runs from 9.7 s
// for 8 s; the cover comes down for good from 19.5 s and exit is allowed at 20 s.
constexpr double kSetUp = 1.5;
constexpr double kLifted = 8.0;
// The class lands 0.35 s before the animation ends: the cover lifts at 8 s, 12 frames of 0.1 s end
// at 9.2 s, and 9.2 - 0.35 gives 8.85. Another frame count in the fixture moves this time and
// kExit, which is 18.8 s plus the same 1.2 s.
constexpr double kLanded = 8.85;
constexpr double kPanel = 9.7;
constexpr double kPanelLine = 2.5;
constexpr double kExit = 20.0;

std::string text(const std::string& key) {
    return LanguageManager::getInstance()->getStringForKey(key);
}

class DefeatPathTest : public FinalEndingTest {
  protected:
    // Seconds since the ending started.
    double sinceStart() const { return app->elapsedSeconds() - started; }
    // Takes a time counted from the ending's start and runs only what is left of it: with 1.6 s
    // gone, asking for 8.05 runs 6.45 s. Small overruns of single steps therefore don't add up,
    // and a check put in between doesn't shift the later ones.
    void runUntilSinceStart(double seconds) { app->runSeconds(seconds - sinceStart()); }

    // The label reading `key`'s text anywhere in the stage, or nothing.
    engine::Label* labelReading(const std::string& key) const {
        const std::string wanted = text(key);
        // Hidden labels match too, since only the type and the text are compared; callers add
        // isShown when it matters whether the player sees the words.
        const std::vector<engine::Node*> found = findAll(stage(), [&](engine::Node* n) {
            const std::string* shown = shownText(n);
            return dynamic_cast<engine::Label*>(n) && shown && *shown == wanted;
        });
        return found.empty() ? nullptr : static_cast<engine::Label*>(found.front());
    }

    // The start time is read right after the cut-scene is seen to begin, so the times in the tests
    // count from there. A test that needs something done between entering the stage and the defeat
    // makes these calls itself, as the music test does.
    bool startDefeat() {
        if (!enterFinalStage() || !defeatBeforeTheWipe()) return false;
        started = app->elapsedSeconds();
        return true;
    }

    double started = 0.0;
};

TEST_F(DefeatPathTest, TheMusicFadesOverTwoSecondsAndItsVolumeComesBack) {
    ASSERT_TRUE(enterFinalStage());
    AudioManager* audio = AudioManager::getInstance();
    audio->setBGMVolume(0.6f);
    const int track = audio->getCurrentBackgroundMusicId();
    ASSERT_TRUE(defeatBeforeTheWipe());
    started = app->elapsedSeconds();

    // loggedNumber gives NaN when the line was never logged, and NaN is near nothing, so a missing
    // line fails here as well.
    const float t0 = loggedNumber("Final cutscene started at: ");
    EXPECT_NEAR(t0, 3.f, 0.1f);
    EXPECT_FALSE(stage()->isWipeDone());
    EXPECT_FALSE(stage()->isExitAllowed());

    // Halfway through the two seconds an even fade from 0.6 stands at 0.3; the bounds leave 0.1
    // either way.
    runUntilSinceStart(1.0);
    EXPECT_GT(audio->getBGMVolume(), 0.2f);
    EXPECT_LT(audio->getBGMVolume(), 0.4f);
    EXPECT_EQ(engine::AudioEngine::getInstance().getState(track), engine::AudioState::PLAYING);
    // A tenth of a second past the fade the track must have stopped and the volume be 0.6 again,
    // or music started later would play at the faded level.
    runUntilSinceStart(2.1);
    EXPECT_NE(engine::AudioEngine::getInstance().getState(track), engine::AudioState::PLAYING);
    EXPECT_FLOAT_EQ(audio->getBGMVolume(), 0.6f);
}

TEST_F(DefeatPathTest, TheCoverSetsTheEndingSceneAndGameOverShowsOnlyWithItsLastFall) {
    ASSERT_TRUE(startDefeat());
    FinalStage* ending = stage();

    runUntilSinceStart(kSetUp + 0.1);
    // The units stay in the static list after leaving the field, so the missing parent is what
    // shows they are out of the scene.
    for (const engine::RefPtr<FinalStageUnit>& ally : FinalStageUnit::allies) {
        EXPECT_EQ(ally->getParent(), nullptr) << ally->getName() << " is still on the field";
    }
    EXPECT_EQ(ending->getTeacher()->getParent(), nullptr);
    EXPECT_FALSE(ending->getToolbar()->isVisible());
    EXPECT_FALSE(ending->getStudentsBar()->isVisible());
    EXPECT_EQ(ending->getMessagesBox()->getPosition(), engine::Vec2(0.f, 0.f));
    EXPECT_EQ(ending->getMessagesBox()->getLocalZOrder(), 1136);
    // Nothing of the closing word under the cover while it is down.
    engine::Label* early = labelReading("game_over");
    EXPECT_TRUE(early == nullptr || !isShown(early));

    // The sprite is found by the first frame of the animation, so finding it at 1.6 s also shows
    // that the animation hasn't moved on under the cover.
    const std::vector<engine::Node*> animations = findAll(ending, [](engine::Node* n) {
        auto* sprite = dynamic_cast<engine::Sprite*>(n);
        return sprite && velmora_testing::showsFrame(sprite, "Ending/a000000.png");
    });
    ASSERT_EQ(animations.size(), 1u);
    auto* animation = static_cast<engine::Sprite*>(animations.front());
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->isVisible());
    EXPECT_EQ(worldPosition(animation), engine::Vec2(320.f, 568.f));
    // The fixture's frames are 113 points high, so this scale, about 10.05, makes the picture fill
    // the 1136 points of height around the middle at 568.
    EXPECT_FLOAT_EQ(animation->getScale(), 1136.f / 113.f);

    // The class waits off screen to the right, then slides in with the animation.
    engine::Sprite* miriota = colourFigure("miriota");
    ASSERT_NE(miriota, nullptr);
    EXPECT_EQ(colourFigures().size(), 10u);
    EXPECT_EQ(miriota->getOpacity(), 0);
    // One screen width of 640 to the right of its place: x is 1010, past the right edge.
    EXPECT_EQ(worldPosition(miriota), engine::Vec2(370.f + 640.f, 370.f));
    runUntilSinceStart(kLifted + 0.05);
    ASSERT_NE(labelReading("game_over"), nullptr);
    EXPECT_FALSE(isShown(labelReading("game_over")));
    runUntilSinceStart(kLanded + 0.05);
    EXPECT_EQ(worldPosition(miriota), engine::Vec2(370.f, 370.f));

    // The teacher's three lines, one after the other, then his panel goes.
    const struct {
        // The turns begin at 10.0, 12.5 and 15.0 s (0.3 s into the panel, then every 2.5 s), and
        // each check falls 0.1 s later: 10.1, 12.6 and 15.1.
        double at;
        const char* line;
    } lines[] = {{kPanel + 0.4, "final_dialogue_defeated_0"},
                 {kPanel + 0.3 + kPanelLine + 0.1, "final_dialogue_defeated_0_2"},
                 {kPanel + 0.3 + 2 * kPanelLine + 0.1, "final_dialogue_defeated_0_3"}};
    for (const auto& line : lines) {
        runUntilSinceStart(line.at);
        engine::Label* said = labelReading(line.line);
        ASSERT_NE(said, nullptr) << line.line;
        EXPECT_TRUE(isShown(said)) << line.line;
    }
    runUntilSinceStart(kPanel + 8.1);
    EXPECT_EQ(labelReading("final_dialogue_defeated_0_3"), nullptr);
    EXPECT_FALSE(isShown(labelReading("game_over")));

    runUntilSinceStart(kExit - 0.1);
    EXPECT_FALSE(ending->isExitAllowed());
    runUntilSinceStart(kExit + 0.05);
    EXPECT_TRUE(ending->isExitAllowed());
    EXPECT_TRUE(isShown(labelReading("game_over")));
}

TEST_F(DefeatPathTest, TheDotsShowUnderTheCoverAndTheTeacherStandsOverTheClassOnceItLands) {
    ASSERT_TRUE(startDefeat());
    auto picture = [this](const std::string& frame) -> engine::Sprite* {
        const std::vector<engine::Node*> found = findAll(stage(), [&](engine::Node* n) {
            auto* sprite = dynamic_cast<engine::Sprite*>(n);
            return sprite && velmora_testing::showsFrame(sprite, frame);
        });
        return found.empty() ? nullptr : static_cast<engine::Sprite*>(found.front());
    };
    // The rows of the table hold references to these two strings, so they have to be named
    // variables that live as long as it does.
    const std::string dots = "FinalStage/interface/dots.png";
    const std::string teacher = "FinalStage/enemies/funatsu/0_stand.png";
    // The dots come a second after the scene is set and stay three; the teacher fades in over 0.3 s
    // once the class has landed and the animation ended (at 9.2 s).
    const struct {
        // Seconds since the start, in time order. The dots' rows fall at 2.4, 2.6 and 5.4 s,
        // around their appearance at 2.5 and before their end at 5.5; the teacher's at 9.1 s,
        // before his fade, at 9.55, just after it ends at 9.5, and at 19.4, before the last cover.
        double at;
        const std::string& frame;
        bool shown;
        engine::Vec2 point;
    } views[] = {{kSetUp + 0.9, dots, false, {320.f, 568.f}}, {kSetUp + 1.1, dots, true, {320.f, 568.f}},
                 {kSetUp + 3.9, dots, true, {320.f, 568.f}},  {9.1, teacher, false, {100.f, 300.f}},
                 {9.55, teacher, true, {100.f, 300.f}},       {kExit - 0.6, teacher, true, {100.f, 300.f}}};
    for (const auto& view : views) {
        runUntilSinceStart(view.at);
        engine::Sprite* shown = picture(view.frame);
        ASSERT_NE(shown, nullptr) << view.frame << " at " << view.at;
        EXPECT_EQ(isShown(shown), view.shown) << view.frame << " at " << view.at;
        EXPECT_EQ(worldPosition(shown), view.point) << view.frame;
    }
    runUntilSinceStart(kSetUp + 4.1);
    EXPECT_EQ(picture(dots), nullptr);
    engine::Sprite* standing = picture(teacher);
    ASSERT_NE(standing, nullptr);
    EXPECT_EQ(standing->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
}

TEST_F(DefeatPathTest, TheClassLiesInGrayUnderItsColourFigures) {
    ASSERT_TRUE(startDefeat());
    engine::ShaderProgram* grayscale =
        engine::ShaderProgramCache::getInstance()->getProgram("GrayscaleProgram");
    ASSERT_NE(grayscale, nullptr);
    const std::vector<engine::Sprite*> colours = colourFigures();
    ASSERT_EQ(colours.size(), 10u);
    for (engine::Sprite* colour : colours) {
        const std::string frame = "FinalStage/allies/" + colour->getName() + "/fainted.png";
        engine::Sprite* gray = nullptr;
        // The gray figure has no name to look up, so it is the other child of the same parent
        // showing the same picture.
        for (engine::Node* sibling : colour->getParent()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(sibling);
            if (sprite && sprite != colour && velmora_testing::showsFrame(sprite, frame)) gray = sprite;
        }
        ASSERT_NE(gray, nullptr) << colour->getName();
        ASSERT_NE(gray->getProgramState(), nullptr) << colour->getName();
        EXPECT_EQ(gray->getProgramState()->getProgram(), grayscale) << colour->getName();
        EXPECT_EQ(colour->getLocalZOrder(), gray->getLocalZOrder() + 2) << colour->getName();
        // Figures lower on the screen are drawn over those behind them: at y 370 the gray one gets
        // 766 and its colour one 768.
        EXPECT_EQ(gray->getLocalZOrder(), static_cast<int>(1136.f - gray->getPosition().y))
            << colour->getName();
        for (engine::Sprite* figure : {gray, colour}) {
            EXPECT_FLOAT_EQ(figure->getScale(), 0.8f) << colour->getName();
            EXPECT_EQ(figure->getAnchorPoint(), engine::Vec2(0.5f, 0.f)) << colour->getName();
            EXPECT_EQ(figure->getBlendFunc(), engine::BlendMode::NonPremultiplied) << colour->getName();
        }
    }
}

TEST_F(DefeatPathTest, ATapLeadsToTheStageMapOnlyOnceExitIsAllowed) {
    ASSERT_TRUE(startDefeat());
    // One tap in each part: at 0.5 s before the scene is set, 2.5 under the cover, 8.5 during the
    // slide, 10.7 during the teacher's lines and 19.8 as the last cover falls.
    for (double at : {0.5, kSetUp + 1.0, kLifted + 0.5, kPanel + 1.0, kExit - 0.2}) {
        runUntilSinceStart(at);
        tap(engine::Vec2(320.f, 700.f));
        app->runFrames(3);
        ASSERT_NE(stage(), nullptr) << "a tap " << at << " s into the ending left the stage";
    }
    runUntilSinceStart(kExit + 0.05);
    ASSERT_TRUE(stage()->isExitAllowed());
    tap(engine::Vec2(320.f, 700.f));
    EXPECT_TRUE(
        app->runUntil([this] { return findFirstOfType<LoadingScene>(app->runningScene()) != nullptr; }, 1.0));
    EXPECT_TRUE(
        app->runUntil([this] { return findFirstOfType<SelectCourse>(app->runningScene()) != nullptr; }, 5.0));
    // Both lists are static and outlive the stage, so units left in them would still be there for
    // the next one.
    EXPECT_TRUE(FinalStageUnit::allies.empty());
    EXPECT_TRUE(FinalStageUnit::enemies.empty());
}

}  // namespace
}  // namespace velmora_test
