// After the wipe the ending waits for its place in the music: whenever it started, the revival and the
// shots land on the same points of the track, and the class comes back to life one after the other,
// quicker and quicker, the healer first. A figure the pack lacks is simply not in the revival.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "final_stage_ending/ending_fixture.h"
#include "services/engine/render/particle_system.h"
#include "services/engine/scene/sprite.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

using velmora_testing::findAllOfType;
using velmora_testing::worldPosition;

// The fixture's animation lasts 1.2 s: the revival starts at 342.6 s of the music plus that, the shots
// 10 s later.
constexpr float kRevivalAt = 343.8f;
constexpr float kShotsAt = 353.8f;
constexpr float kMusicTolerance = 0.05f;
constexpr double kFrameTolerance = 2.5 / 60.0;

const char* const kOrder[] = {"miriota", "yanki",  "umehara",  "hara",  "nakamura",
                              "cute",    "tennis", "tsundere", "suibu", "shujinkou"};
const std::map<std::string, engine::Vec2> kPlaces = {
    {"miriota", {370.f, 370.f}},  {"yanki", {530.f, 370.f}},    {"umehara", {350.f, 330.f}},
    {"hara", {500.f, 330.f}},     {"nakamura", {350.f, 290.f}}, {"cute", {555.f, 280.f}},
    {"tennis", {500.f, 240.f}},   {"tsundere", {450.f, 200.f}}, {"suibu", {600.f, 200.f}},
    {"shujinkou", {350.f, 240.f}}};

struct SyncCase {
    const char* name;
    float start;
    float offset;
    std::vector<std::string> withoutFigures;
};

// Cases are named in the test's name and its failures.
void PrintTo(const SyncCase& row, std::ostream* out) {
    *out << row.name;
}

class ScriptedTimingTest : public FinalEndingTest, public ::testing::WithParamInterface<SyncCase> {
  protected:
    bool lightAt(const engine::Vec2& point) const {
        for (engine::ParticleSystem* light : findAllOfType<engine::ParticleSystem>(stage())) {
            if (worldPosition(light).distance(point) < 0.5f) return true;
        }
        return false;
    }
};

TEST_P(ScriptedTimingTest, TheRevivalAndTheShotsKeepTheirPlaceInTheMusic) {
    const SyncCase& row = GetParam();
    EndingPictures pictures;
    pictures.withoutFigures = row.withoutFigures;
    ASSERT_TRUE(enterFinalStage(pictures));
    ASSERT_TRUE(reachScriptedEnding(row.start));
    EXPECT_TRUE(stage()->isWipeDone());
    EXPECT_NEAR(loggedNumber("Final cutscene started at: "), row.start, 0.001f);

    ASSERT_TRUE(runUntilLogged("Synch adjusted offset: ", 20.0));
    EXPECT_NEAR(loggedNumber("Synch adjusted offset: "), row.offset, 0.001f);

    // The healer lights up first, on the same point of the music whenever the ending began.
    engine::Sprite* healer = colourFigure("nakamura");
    ASSERT_NE(healer, nullptr);
    ASSERT_TRUE(app->runUntil([healer] { return healer->getOpacity() > 0; }, 30.0));
    EXPECT_NEAR(music(), kRevivalAt, kMusicTolerance);
    const double revival = app->elapsedSeconds();
    EXPECT_TRUE(lightAt(kPlaces.at("nakamura") + engine::Vec2(0.f, 30.f)));

    // Then the others in their order, each under its light for a gap 0.78 times the one before.
    std::vector<std::string> others;
    std::map<std::string, double> expectedAt;
    double start = 2.0;
    double gap = 1.0;
    for (const char* key : kOrder) {
        if (std::string(key) == "nakamura") continue;
        const bool missing =
            std::find(row.withoutFigures.begin(), row.withoutFigures.end(), key) != row.withoutFigures.end();
        if (missing) {
            EXPECT_EQ(colourFigure(key), nullptr) << key;
            continue;
        }
        others.push_back(key);
        expectedAt[key] = start + gap;
        start += gap + 0.3;
        gap *= 0.78;
    }
    std::map<std::string, double> colouredAt;
    std::map<std::string, bool> litBefore;
    while (app->elapsedSeconds() - revival < 9.0) {
        app->runFrames(1);
        const double now = app->elapsedSeconds() - revival;
        for (const std::string& key : others) {
            engine::Sprite* figure = colourFigure(key);
            ASSERT_NE(figure, nullptr) << key;
            if (!colouredAt.count(key) && figure->getOpacity() > 0) colouredAt[key] = now;
            // Just before the figure fades in, its light is on (the shortest gap is over 0.1 s).
            if (now > expectedAt[key] - 0.07 && now < expectedAt[key] - 0.02) {
                litBefore[key] = litBefore[key] || lightAt(kPlaces.at(key) + engine::Vec2(0.f, 30.f));
            }
        }
    }
    for (const std::string& key : others) {
        ASSERT_TRUE(colouredAt.count(key)) << key << " never came back";
        EXPECT_NEAR(colouredAt[key], expectedAt[key], kFrameTolerance) << key;
        EXPECT_TRUE(litBefore[key]) << key << " came back without its light";
        EXPECT_EQ(colourFigure(key)->getOpacity(), 255) << key;
    }
    EXPECT_EQ(healer->getOpacity(), 255);

    ASSERT_TRUE(runUntilLogged("Shots started at: ", 2.0));
    EXPECT_NEAR(loggedNumber("Shots started at: "), kShotsAt, kMusicTolerance);
}

INSTANTIATE_TEST_SUITE_P(Starts, ScriptedTimingTest,
                         ::testing::Values(SyncCase{"At324", 324.f, 0.3f, {}},
                                           SyncCase{"HalfASecondEarlierWithoutHara", 323.5f, 0.8f, {"hara"}}),
                         [](const ::testing::TestParamInfo<SyncCase>& row) { return row.param.name; });

}  // namespace
}  // namespace velmora_test
