// The game's programs draw on the software back end as their sources would: each reads the uniforms
// the scenes set on it.

#include "services/shader_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "services/engine/core/ref.h"
#include "services/engine/render/program_state.h"
#include "services/engine/render/shader_effect.h"
#include "services/engine/render/shader_program_cache.h"

namespace {

using engine::ShaderProgramCache;

// One program, the uniforms set on it and the colour expected; a uniform that is not listed is
// left unset.
struct ProgramCase {
    const char* program;
    std::vector<std::pair<const char*, float>> uniforms;
    float red, green, blue;  // what pure red becomes
};

TEST(ShaderEffectsTest, TheGamesProgramsReadTheirUniforms) {
    registerShaderEffects();
    ShaderProgramCache* cache = ShaderProgramCache::getInstance();
    // Starting from (1, 0, 0), grayscale shows the weight of red alone. Brightness 0.5 lifts the
    // zeros to 0.5 while red stays capped at 1, and contrast 0 flattens all to 0.5. A hue shift of
    // a third of a turn leads from red to green. Lightness falls from 0.5 to 0.25, which halves
    // red.
    const ProgramCase cases[] = {
        {"GrayscaleProgram", {}, 0.299f, 0.299f, 0.299f},
        {"BrightnessProgram", {{"brightness", 0.5f}, {"contrast", 1.f}}, 1.f, 0.5f, 0.5f},
        {"BrightnessProgram", {{"contrast", 0.f}}, 0.5f, 0.5f, 0.5f},
        {"BossProgram", {{"hue_value", 1.f / 3.f}}, 0.f, 1.f, 0.f},
        {"BossProgram", {{"saturation_value", -1.f}}, 0.5f, 0.5f, 0.5f},
        {"BossProgram", {{"lightness_value", -0.25f}}, 0.5f, 0.f, 0.f},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.program);
        cache->addProgram(engine::ShaderProgram::createWithSources("v", "f"), c.program);
        // A new state for each case, so the brightness of one row cannot leak into the next, which
        // sets only contrast.
        engine::RefPtr<engine::ProgramState> state(
            engine::ProgramState::create(cache->getProgram(c.program)));
        for (const auto& [name, value] : c.uniforms) state->setUniformFloat(name, value);
        float r = 1.f, g = 0.f, b = 0.f;
        engine::ShaderEffect::forProgramState(state.get()).apply(r, g, b);
        EXPECT_NEAR(r, c.red, 1e-5);
        EXPECT_NEAR(g, c.green, 1e-5);
        EXPECT_NEAR(b, c.blue, 1e-5);
    }
    // Empties the pool while the cache still exists, then drops the cache so that later tests
    // start with none.
    engine::AutoreleasePool::getInstance().clear();
    ShaderProgramCache::destroyInstance();
}

}  // namespace
