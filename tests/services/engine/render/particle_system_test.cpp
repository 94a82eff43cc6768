/*
 * Follows particle settings from a file or value map into a ParticleConfig, and from there into
 * emitted particles, draw quads and the end of the effect. The emission tests take the fountain()
 * settings, change what they need and advance the system in steps of 1/60 s, so that particle
 * counts can be worked out by hand. The tests of bad input check two things together: the setting
 * or texture that results, and the log line that RenderTest captured.
 */
#include "services/engine/render/particle_system.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include "render_fixture.h"
#include "services/engine/render/draw_list.h"
#include "services/engine/render/scene_visitor.h"
#include "support/case_name.h"

namespace velmora_test {
namespace {

using engine::ParticleConfig;
using engine::ParticleSystem;

// Settings for a system that emits without end. Life, angle, speed and position all have a
// variance, so a run depends on random numbers, which the seed and random stream tests need. At 60
// particles a second living about 0.5 s, some 30 are alive at once, the same as maxParticles.
ParticleConfig fountain() {
    ParticleConfig config;
    config.maxParticles = 30;
    config.duration = -1.f;
    config.life = 0.5f;
    config.lifeVariance = 0.2f;
    config.emissionRate = 60.f;
    config.angleVariance = 40.f;
    config.gravity.speed = 50.f;
    config.gravity.speedVariance = 20.f;
    config.gravity.gravity = engine::Vec2(0, -30);
    config.startSize = 8.f;
    config.positionVariance = engine::Vec2(10, 5);
    return config;
}

void step(ParticleSystem& system, int frames) {
    for (int i = 0; i < frames; ++i) system.update(1.f / 60.f);
}

using ParticleSystemTest = RenderTest;

TEST_F(ParticleSystemTest, LoadsTheLightEffectWithItsTexture) {
    ParticleSystem* light = ParticleSystem::create("LightEffect.plist");
    ASSERT_TRUE(light);
    EXPECT_GT(light->getConfig().maxParticles, 0);
    EXPECT_EQ(light->getConfig().blend, engine::BlendMode::Additive);
    ASSERT_TRUE(light->getTexture());
    EXPECT_GT(light->getTexture()->getPixelsWide(), 0);

    EXPECT_EQ(ParticleSystem::create("NoSuchEffect.plist"), nullptr);
    EXPECT_TRUE(logged("ParticleSystem: particle file 'NoSuchEffect.plist' not found"));
}

TEST_F(ParticleSystemTest, EmitsDeterministicallyFromItsOwnGenerator) {
    // The seed is set before the first update, so that it governs all the particles. The lambda's
    // deduced return type is a value, so the caller gets a copy that outlives the system released
    // here.
    auto run = [](uint64_t seed) {
        engine::RefPtr<ParticleSystem> system(ParticleSystem::createWithConfig(fountain(), nullptr));
        system->setRandomSeed(seed);
        step(*system, 40);
        return system->getParticles();
    };
    const auto first = run(7), again = run(7), other = run(8);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, again[i].position);
        EXPECT_EQ(first[i].timeToLive, again[i].timeToLive);
    }
    // Without this check a system that ignored its seed would pass too.
    EXPECT_NE(first[0].position, other[0].position);
}

TEST_F(ParticleSystemTest, LeavesTheGamesRandomStreamUntouched) {
    srand48(1234);
    // Braced initialisers run left to right, so the array holds the stream's first three numbers
    // in order. The second run takes one number before the system works and two after; a single
    // lrand48() call inside the system would shift `after` against `expected`.
    const long expected[3] = {lrand48(), lrand48(), lrand48()};
    srand48(1234);
    const long before = lrand48();
    engine::RefPtr<ParticleSystem> system(ParticleSystem::createWithConfig(fountain(), nullptr));
    step(*system, 120);
    // Had nothing been emitted, an untouched stream would prove nothing.
    ASSERT_GT(system->getParticleCount(), 0);
    const long after[2] = {lrand48(), lrand48()};
    EXPECT_EQ(before, expected[0]);
    EXPECT_EQ(after[0], expected[1]);
    EXPECT_EQ(after[1], expected[2]);
}

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToTheLimitAndDrawsAQuadPerParticle) {
    ParticleConfig config = fountain();
    // The test lasts 71 frames, about 1.2 s, so with a life of 10 s no particle dies and the count
    // equals the number emitted.
    config.lifeVariance = 0.f;
    config.life = 10.f;
    config.emissionRate = 30.f;  // one every other frame
    config.maxParticles = 12;
    engine::RefPtr<ParticleSystem> system(ParticleSystem::createWithConfig(config, nullptr));
    // 11 frames at 30 a second make 5.5 particles, of which 5 are whole. The odd frame count keeps
    // the sum half a particle away from a rounding edge.
    step(*system, 11);
    EXPECT_EQ(system->getParticleCount(), 5);
    // By now the rate alone would have given 35 particles; the limit holds them at 12.
    step(*system, 60);
    EXPECT_EQ(system->getParticleCount(), 12);

    system->setPosition(100, 100);
    engine::DrawList list;
    engine::SceneVisitor::visit(*system, list);
    ASSERT_EQ(list.getCommands().size(), 12u);
    for (const auto& command : list.getCommands()) {
        const engine::DrawQuad& quad = command.quad;
        // Corners 0 and 3 are diagonally opposite, so a square of side 8 gives 8 * sqrt(2), about
        // 11.3, however it is rotated.
        EXPECT_NEAR(quad.corners[0].distance(quad.corners[3]), 8.f * std::sqrt(2.f), 1e-3);
        EXPECT_EQ(quad.texture, nullptr);
    }
}

TEST_F(ParticleSystemTest, FinishesAfterItsDurationAndRemovesItselfWhenAsked) {
    ParticleConfig config = fountain();
    // Emission lasts 15 frames and a particle 12, so the effect should be over about 27 frames
    // after it starts.
    config.duration = 0.25f;
    config.life = 0.2f;
    config.lifeVariance = 0.f;
    engine::Scene* scene = engine::Scene::create();
    ParticleSystem* system = ParticleSystem::createWithConfig(config, nullptr);
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop(0.f);  // the scene enters; the system's update is scheduled
    // 12 frames are 0.2 s, still within the duration of 0.25 s.
    for (int i = 0; i < 12; ++i) director->mainLoop(1.f / 60.f);
    ASSERT_EQ(system->getParent(), scene);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0);

    // The bound of 30 frames ends the loop even if the system never leaves. Once removed it may be
    // destroyed, so from here on the scene is asked and `system` is not touched.
    for (int i = 0; i < 30 && scene->getChildrenCount() > 0; ++i) director->mainLoop(1.f / 60.f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Numbers a particle file gives for settings that are whole numbers (counts, kinds, blend factors) are
// checked before they become ints: beyond the int range, not a number, or not a value the setting knows.
struct BadParticleSetting {
    const char* name;
    const char* key;
    // A double, so that a row can hold 1e30 or NaN, which no int can.
    double value;
    // Tells whether the config has the expected replacement value after reading.
    std::function<bool(const ParticleConfig&)> holds;
    const char* logLine;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadParticleSetting; failures then show the row's name instead of its bytes.
void PrintTo(const BadParticleSetting& row, std::ostream* out) {
    *out << row.name;
}

class ParticleSettingTest : public RenderTest, public ::testing::WithParamInterface<BadParticleSetting> {};

TEST_P(ParticleSettingTest, IsCheckedBeforeItBecomesAnInt) {
    engine::ValueMap map;
    // A usable count comes first, because read() refuses a map without one. Rows about
    // maxParticles overwrite it on the next line.
    map["maxParticles"] = engine::Value(40);
    map[GetParam().key] = engine::Value(GetParam().value);
    ParticleConfig config;
    // A bad setting is replaced and logged; it does not make the whole file fail.
    ASSERT_TRUE(config.read(map, "", "effects/bad.plist"));
    EXPECT_TRUE(GetParam().holds(config));
    EXPECT_TRUE(logged(GetParam().logLine)) << ::testing::PrintToString(logLines);
}

// Converting a double outside the int range, or NaN, to int is undefined behaviour in C++, hence
// the extreme rows; emitterType 2 is the plain case just past the range. The blend rows spoil one
// factor and leave the other out of the map, and the result must still be NonPremultiplied, the
// mode that 770 and 771 make together.
INSTANTIATE_TEST_SUITE_P(
    Settings, ParticleSettingTest,
    ::testing::Values(
        BadParticleSetting{
            "CountFarBeyondMemory", "maxParticles", 2e9,
            [](const ParticleConfig& c) { return c.maxParticles == ParticleConfig::kMaxParticles; },
            "ParticleSystem: 'effects/bad.plist' asks for 2000000000 particles; capped at 10000"},
        BadParticleSetting{
            "CountBeyondTheIntRange", "maxParticles", 1e30,
            [](const ParticleConfig& c) { return c.maxParticles == ParticleConfig::kMaxParticles; },
            "ParticleSystem: 'effects/bad.plist' asks for 1e+30 particles; capped at 10000"},
        BadParticleSetting{
            "EmitterTypeBeyondTheIntRange", "emitterType", 1e30,
            [](const ParticleConfig& c) { return c.emitterType == ParticleConfig::EmitterType::Gravity; },
            "ParticleSystem: 'effects/bad.plist' key 'emitterType' value 1e+30 is not a whole "
            "number from 0 to 1; using 0"},
        BadParticleSetting{
            "EmitterTypeUnknown", "emitterType", 2,
            [](const ParticleConfig& c) { return c.emitterType == ParticleConfig::EmitterType::Gravity; },
            "ParticleSystem: 'effects/bad.plist' key 'emitterType' value 2 is not a whole number "
            "from 0 to 1; using 0"},
        BadParticleSetting{
            "BlendFactorBeyondTheIntRange", "blendFuncDestination", -1e30,
            [](const ParticleConfig& c) { return c.blend == engine::BlendMode::NonPremultiplied; },
            "ParticleSystem: 'effects/bad.plist' key 'blendFuncDestination' value -1e+30 is not a "
            "whole number from 0 to 65535; using 771"},
        BadParticleSetting{
            "BlendFactorNotANumber", "blendFuncSource", std::nan(""),
            [](const ParticleConfig& c) { return c.blend == engine::BlendMode::NonPremultiplied; },
            "ParticleSystem: 'effects/bad.plist' key 'blendFuncSource' value nan is not a whole "
            "number from 0 to 65535; using 770"}),
    velmora_test::caseName<BadParticleSetting>);

TEST_F(ParticleSystemTest, AFileWithoutAUsableCountIsNoParticleFile) {
    // Too large a count can be capped, but zero, a negative number or NaN leaves nothing to cap,
    // so the read fails.
    for (const double count : {0.0, -1e30, std::nan("")}) {
        SCOPED_TRACE(count);
        engine::ValueMap map;
        map["maxParticles"] = engine::Value(count);
        ParticleConfig config;
        EXPECT_FALSE(config.read(map, "", "effects/bad.plist"));
    }
    EXPECT_TRUE(logged("ParticleSystem: 'effects/bad.plist' has no maxParticles above 0"));
}

// The texture a particle file names is looked up in the file's folder and must stay there.
TEST_F(ParticleSystemTest, ATextureOutsideTheFilesFolderIsRefused) {
    const std::string root = makeTempDir();
    ASSERT_FALSE(root.empty());
    engine::FileUtils* files = engine::FileUtils::getInstance();
    ASSERT_TRUE(files->createDirectory(root + "/effects"));
    // A real picture stands outside the folder, so a null texture can't be put down to a missing
    // file.
    ASSERT_TRUE(engine::Image(4, 4, kRed).savePng(root + "/evil.png"));
    for (const std::string& texture : {std::string("../evil.png"), root + "/evil.png"}) {
        SCOPED_TRACE(texture);
        engine::ValueMap map;
        map["maxParticles"] = engine::Value(10);
        map["textureFileName"] = engine::Value(texture);
        ASSERT_TRUE(files->writeValueMapToFile(map, root + "/effects/bad.plist"));
        // The second path must produce its own log line, not pass on the first one's.
        logLines.clear();
        engine::RefPtr<ParticleSystem> system(ParticleSystem::create(root + "/effects/bad.plist"));
        ASSERT_TRUE(system);
        EXPECT_EQ(system->getTexture(), nullptr);
        EXPECT_TRUE(
            logged("ParticleSystem: texture '" + texture + "' of '" + root +
                   "/effects/bad.plist' is not inside the particle file's folder; particles are drawn as "
                   "flat squares"))
            << ::testing::PrintToString(logLines);
    }
    removeTempDir(root);
}

TEST_F(ParticleSystemTest, ASystemMadeInCodeIsCappedToo) {
    ParticleConfig config = fountain();
    // This fits an int, so no range error helps; the cap has to be applied by createWithConfig()
    // as well as by read().
    config.maxParticles = 2000000000;
    engine::RefPtr<ParticleSystem> system(ParticleSystem::createWithConfig(config, nullptr));
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getConfig().maxParticles, ParticleConfig::kMaxParticles);
    EXPECT_TRUE(logged("capped at 10000"));
}

}  // namespace
}  // namespace velmora_test
