/*
 * Keeps a program's two sources and its attribute slots, and reduces linking to a check that both
 * sources are present. Nothing is compiled here, so a linked program may still hold invalid GLSL.
 */
#include "services/engine/render/shader_program.h"

#include "services/engine/core/log.h"

namespace engine {

ShaderProgram* ShaderProgram::createWithSources(const std::string& vertexSource,
                                                const std::string& fragmentSource) {
    return createWithInit<ShaderProgram>(vertexSource, fragmentSource);
}

bool ShaderProgram::init(const std::string& vertexSource, const std::string& fragmentSource) {
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    return true;
}

int ShaderProgram::getAttribLocation(const std::string& attribute) const {
    auto it = attributes_.find(attribute);
    // -1 means never bound, because 0 is a real slot (kPosition).
    return it == attributes_.end() ? -1 : it->second;
}

bool ShaderProgram::link() {
    // Creation accepts empty sources; they are refused only here.
    if (vertexSource_.empty() || fragmentSource_.empty()) {
        log("ShaderProgram: cannot link '%s' without both a vertex and a fragment source", name_.c_str());
        return false;
    }
    linked_ = true;
    return true;
}

}  // namespace engine
