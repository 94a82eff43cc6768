/*
 * Keeps two maps behind one shared instance, programs by name and effects by name, and builds the
 * standard program as soon as the cache is created. Programs made from files go through the same
 * bind-and-link step as the standard one, but enter the map only when the caller passes them to
 * addProgram. Destroying the instance empties both maps, and the next getInstance starts again
 * with the standard program alone.
 */
#include "services/engine/render/shader_program_cache.h"

#include <memory>

#include "services/engine/core/log.h"
#include "services/engine/storage/file_utils.h"

namespace engine {

namespace {

std::unique_ptr<ShaderProgramCache>& instance() {
    static std::unique_ptr<ShaderProgramCache> cache;
    return cache;
}

// The attribute names must match the kAttribute constants, which are bound by text, and the
// varyings must match those of the fragment source below.
const char* const kStandardVertexSource = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kStandardFragmentSource = R"(varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

}  // namespace

ShaderProgramCache* ShaderProgramCache::getInstance() {
    if (!instance()) instance().reset(new ShaderProgramCache());
    return instance().get();
}

void ShaderProgramCache::destroyInstance() {
    instance().reset();
}

ShaderProgramCache::ShaderProgramCache() {
    loadStandardPrograms();
}

void ShaderProgramCache::loadStandardPrograms() {
    ShaderProgram* standard =
        ShaderProgram::createWithSources(kStandardVertexSource, kStandardFragmentSource);
    if (standard && bindStandardAttributesAndLink(*standard))
        addProgram(standard, kPositionTextureColorNoMVP);
}

void ShaderProgramCache::addProgram(ShaderProgram* program, const std::string& name) {
    if (!program) {
        log("ShaderProgramCache: no program given for '%s'; nothing registered", name.c_str());
        return;
    }
    if (name.empty()) {
        log("ShaderProgramCache: a program needs a name to be registered");
        return;
    }
    // The program carries its name because its effect is looked up by it. A program added under
    // two names stays in both entries but keeps only the last name.
    program->setName(name);
    programs_[name] = program;
}

ShaderProgram* ShaderProgramCache::getProgram(const std::string& name) const {
    auto it = programs_.find(name);
    return it == programs_.end() ? nullptr : it->second.get();
}

void ShaderProgramCache::setProgramEffect(const std::string& programName, const ProgramEffect& effect) {
    if (programName.empty()) {
        log("ShaderProgramCache: an effect needs the name of its program to be registered");
        return;
    }
    // None is stored as a missing entry, so a look-up gives null both for a forgotten effect and
    // for one never registered.
    if (effect.kind == ProgramEffect::Kind::None) {
        effects_.erase(programName);
    } else {
        effects_[programName] = effect;
    }
}

const ProgramEffect* ShaderProgramCache::getProgramEffect(const std::string& programName) const {
    auto it = effects_.find(programName);
    // The pointer leads into the map: it holds until the effect is erased or the cache destroyed,
    // and a replacement is written in place behind it.
    return it == effects_.end() ? nullptr : &it->second;
}

bool ShaderProgramCache::bindStandardAttributesAndLink(ShaderProgram& program) {
    // Bindings come before the link because in OpenGL a location bound afterwards has no effect
    // until the next link.
    program.bindAttribLocation(kAttributePosition, ShaderProgram::kPosition);
    program.bindAttribLocation(kAttributeColor, ShaderProgram::kColor);
    program.bindAttribLocation(kAttributeTexCoord, ShaderProgram::kTexCoord);
    return program.link();
}

ShaderProgram* ShaderProgramCache::createProgramFromFiles(const std::string& vertexFile,
                                                          const std::string& fragmentFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string vertexSource, fragmentSource;
    if (!files->getContents(vertexFile, vertexSource)) {
        log("ShaderProgramCache: vertex shader '%s' not found; check the asset folder", vertexFile.c_str());
        return nullptr;
    }
    if (!files->getContents(fragmentFile, fragmentSource)) {
        log("ShaderProgramCache: fragment shader '%s' not found; check the asset folder",
            fragmentFile.c_str());
        return nullptr;
    }
    ShaderProgram* program = ShaderProgram::createWithSources(vertexSource, fragmentSource);
    if (!program || !bindStandardAttributesAndLink(*program)) {
        log("ShaderProgramCache: '%s' + '%s' did not link", vertexFile.c_str(), fragmentFile.c_str());
        return nullptr;
    }
    return program;
}

}  // namespace engine
