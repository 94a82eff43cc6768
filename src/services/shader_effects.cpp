/*
 * Describes the shader programs' effects to the engine, builds programs from source files and
 * applies them to nodes. The program cache links the three functions by name, so a program has to
 * be registered under exactly the name that drawWithProgram later asks for.
 */
#include "services/shader_effects.h"

#include "services/engine/core/log.h"
#include "services/engine/render/program_state.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/scene/node.h"

void registerShaderEffects() {
    using engine::ProgramEffect;
    engine::ShaderProgramCache* cache = engine::ShaderProgramCache::getInstance();
    cache->setProgramEffect("GrayscaleProgram", ProgramEffect::grayscale());
    // The strings name the values the effect reads, so they have to match the names under which
    // those values are set.
    cache->setProgramEffect("BrightnessProgram", ProgramEffect::brightnessContrast("brightness", "contrast"));
    cache->setProgramEffect("BossProgram", ProgramEffect::hueSaturationLightness(
                                               "hue_value", "saturation_value", "lightness_value"));
}

engine::ShaderProgram* buildShaderProgram(const char* name, const char* vertexFile,
                                          const char* fragmentFile) {
    engine::ShaderProgram* program =
        engine::ShaderProgramCache::createProgramFromFiles(vertexFile, fragmentFile);
    // Leaves before addProgram, so a failed build never registers a null program.
    if (!program) {
        engine::log("The shader program \"%s\" cannot be built from %s and %s; what uses it keeps its look.",
                    name, vertexFile, fragmentFile);
        return nullptr;
    }
    engine::ShaderProgramCache::getInstance()->addProgram(program, name);
    return program;
}

bool drawWithProgram(engine::Node* node, const char* name, const char* owner) {
    engine::ShaderProgram* program = engine::ShaderProgramCache::getInstance()->getProgram(name);
    // Tested before the node is touched, which is what lets it keep its look when the name is
    // unknown.
    if (!program) {
        engine::log("%s: no shader program \"%s\" is registered; the picture keeps its look.", owner, name);
        return false;
    }
    node->setProgramState(engine::ProgramState::create(program));
    return true;
}
