/*
 * Pairs a shader program with named float values; creation is refused without a program, and
 * reading an unset name yields the caller's fallback.
 */
#include "services/engine/render/program_state.h"

namespace engine {

ProgramState* ProgramState::create(ShaderProgram* program) {
    return createWithInit<ProgramState>(program);
}

bool ProgramState::init(ShaderProgram* program) {
    if (!program) return false;
    program_ = program;
    return true;
}

float ProgramState::getUniformFloat(const std::string& name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

}  // namespace engine
