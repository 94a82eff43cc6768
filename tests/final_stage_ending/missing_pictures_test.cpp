// A pack short of the ending's pictures still plays the ending to its end: an animation that is short or
// missing lets the class land at once (never before the animation started) and leaves the sprite
// unscaled, and a student without a fainted figure is simply not in the scene.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "final_stage_ending/ending_fixture.h"
#include "services/engine/scene/sprite.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

using velmora_testing::findAll;
using velmora_testing::worldPosition;

// From the start of the ending on the defeat path: the cover lifts at 8 s; exit is allowed 18.8 s plus
// the animation's length in.
constexpr double kLifted = 8.0;
constexpr double kExitBase = 18.8;
const engine::Vec2 kMiriota(370.f, 370.f);

struct AnimationCase {
    const char* name;
    int frames;
    // When the class has landed, from the cover lifting.
    double landed;
};

// Cases are named in the test's name and its failures.
void PrintTo(const AnimationCase& row, std::ostream* out) {
    *out << row.name;
}

class EndingAnimationTest : public FinalEndingTest, public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(EndingAnimationTest, TheClassLandsAsTheAnimationEndsAndTheEndingRunsItsCourse) {
    const AnimationCase& row = GetParam();
    EndingPictures pictures;
    pictures.animationFrames = row.frames;
    ASSERT_TRUE(enterFinalStage(pictures));
    ASSERT_TRUE(defeatBeforeTheWipe());
    const double started = app->elapsedSeconds();
    auto runUntilSinceStart = [&](double seconds) {
        app->runSeconds(started + seconds - app->elapsedSeconds());
    };

    runUntilSinceStart(kLifted - 0.1);
    for (engine::Node* node : findAll(stage(), [](engine::Node*) { return true; })) {
        EXPECT_TRUE(std::isfinite(node->getScaleX()) && std::isfinite(node->getScaleY()))
            << node->getTypeName();
    }
    engine::Sprite* miriota = colourFigure("miriota");
    ASSERT_NE(miriota, nullptr);
    EXPECT_EQ(worldPosition(miriota), kMiriota + engine::Vec2(640.f, 0.f));
    if (row.landed > 0.1) {
        runUntilSinceStart(kLifted + row.landed - 0.2);
        EXPECT_GT(worldPosition(miriota).x, kMiriota.x);
    }
    runUntilSinceStart(kLifted + row.landed + 0.05);
    EXPECT_EQ(worldPosition(miriota), kMiriota);

    const double length = 0.1 * row.frames;
    runUntilSinceStart(kExitBase + length - 0.1);
    EXPECT_FALSE(stage()->isExitAllowed());
    runUntilSinceStart(kExitBase + length + 0.05);
    EXPECT_TRUE(stage()->isExitAllowed());
}

INSTANTIATE_TEST_SUITE_P(Lengths, EndingAnimationTest,
                         ::testing::Values(AnimationCase{"NoFrames", 0, 0.0},
                                           AnimationCase{"ShorterThanTheLead", 2, 0.0},
                                           AnimationCase{"ThreeSeconds", 30, 2.65}),
                         [](const ::testing::TestParamInfo<AnimationCase>& row) { return row.param.name; });

TEST_F(FinalEndingTest, AStudentWithoutAFaintedFigureIsLeftOutOfTheScene) {
    EndingPictures pictures;
    pictures.withoutFigures = {"hara", "suibu"};
    ASSERT_TRUE(enterFinalStage(pictures));
    ASSERT_TRUE(defeatBeforeTheWipe());

    EXPECT_EQ(colourFigures().size(), 8u);
    EXPECT_EQ(colourFigure("hara"), nullptr);
    EXPECT_EQ(colourFigure("suibu"), nullptr);
    engine::Node* figures = colourFigure("miriota")->getParent();
    ASSERT_NE(figures, nullptr);
    EXPECT_EQ(figures->getChildrenCount(), 16u);
    for (engine::Node* child : figures->getChildren()) {
        auto* figure = dynamic_cast<engine::Sprite*>(child);
        ASSERT_NE(figure, nullptr);
        EXPECT_NE(figure->getSpriteFrame(), nullptr) << "an empty figure lies among the class";
    }
    app->runSeconds(kExitBase + 1.2 + 0.1);
    EXPECT_TRUE(stage()->isExitAllowed());
}

}  // namespace
}  // namespace velmora_test
