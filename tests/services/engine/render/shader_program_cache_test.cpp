/*
 * Checks the cache that maps names to shader programs: what it holds from the start, how it builds
 * programs from shader files, and what a second registration under one name does. The tests reach
 * it through its single instance and compare raw program pointers, so identity matters more than
 * content. The static file loader is tried separately from the named entries.
 */
#include "services/engine/render/shader_program_cache.h"

#include "render_fixture.h"
#include "services/engine/render/program_state.h"

namespace velmora_test {
namespace {

using engine::ShaderProgram;
using engine::ShaderProgramCache;

using ShaderProgramCacheTest = RenderTest;

TEST_F(ShaderProgramCacheTest, HoldsTheStandardProgramWithItsAttributes) {
    ShaderProgram* standard =
        ShaderProgramCache::getInstance()->getProgram(ShaderProgramCache::kPositionTextureColorNoMVP);
    // A missing program must end the test here, since the lines below dereference the pointer.
    ASSERT_TRUE(standard);
    EXPECT_TRUE(standard->isLinked());
    EXPECT_EQ(standard->getAttribLocation("a_position"), 0);
    EXPECT_EQ(standard->getAttribLocation("a_color"), 1);
    EXPECT_EQ(standard->getAttribLocation("a_texCoord"), 2);
    EXPECT_EQ(ShaderProgramCache::getInstance()->getProgram("NoSuchProgram"), nullptr);
}

TEST_F(ShaderProgramCacheTest, LoadsTheGamesShaderFiles) {
    for (const char* name : {"Grayscale", "Brightness", "Boss"}) {
        SCOPED_TRACE(name);
        const std::string base = name;
        ShaderProgram* program =
            ShaderProgramCache::createProgramFromFiles(base + "Shader.vsh", base + "Shader.fsh");
        ASSERT_TRUE(program);
        EXPECT_TRUE(program->isLinked());
        EXPECT_EQ(program->getAttribLocation("a_texCoord"), ShaderProgram::kTexCoord);
        EXPECT_NE(program->getFragmentSource().find("gl_FragColor"), std::string::npos);
    }
    // One missing file is enough to get null, even when the other one exists, and the log names
    // the stage and the file.
    EXPECT_EQ(ShaderProgramCache::createProgramFromFiles("Missing.vsh", "GrayscaleShader.fsh"), nullptr);
    EXPECT_TRUE(logged("vertex shader 'Missing.vsh' not found"));
}

TEST_F(ShaderProgramCacheTest, ReRegisteringANameReplacesItButKeepsExistingStates) {
    ShaderProgramCache* cache = ShaderProgramCache::getInstance();
    ShaderProgram* first = ShaderProgram::createWithSources("v1", "f1");
    cache->addProgram(first, "GrayscaleProgram");
    engine::RefPtr<engine::ProgramState> state(
        engine::ProgramState::create(cache->getProgram("GrayscaleProgram")));

    ShaderProgram* second = ShaderProgram::createWithSources("v2", "f2");
    cache->addProgram(second, "GrayscaleProgram");
    EXPECT_EQ(cache->getProgram("GrayscaleProgram"), second);
    // The state keeps the program it was created with, so that program has to outlive its entry in
    // the cache.
    EXPECT_EQ(state->getProgram(), first);
    EXPECT_EQ(first->getName(), "GrayscaleProgram");  // its effect still applies to the old states

    // A null program or an empty name is refused, and the entry registered last stays in place.
    cache->addProgram(nullptr, "GrayscaleProgram");
    cache->addProgram(ShaderProgram::createWithSources("v3", "f3"), "");
    EXPECT_EQ(cache->getProgram("GrayscaleProgram"), second);
    EXPECT_TRUE(logged("no program given for 'GrayscaleProgram'"));
}

}  // namespace
}  // namespace velmora_test
