#pragma once
// The named shader programs of the game, and the engine's standard one.
//
// Programs are registered under a name. What a program does on back ends that cannot run its sources is
// registered under the same name, separately (setProgramEffect, see shader_effect.h), so it may come
// before or after the program itself. Adding a program under a name that is taken replaces the entry;
// program states made from the old program keep it (they hold their own reference), so only new
// look-ups see the new one.
//
// The standard program (kPositionTextureColorNoMVP) draws a texture times the vertex colour with no
// effect; giving it back to a node restores its ordinary look.

#include <map>
#include <string>

#include "services/engine/core/ref.h"
#include "services/engine/render/shader_effect.h"
#include "services/engine/render/shader_program.h"

namespace engine {

class ShaderProgramCache {
  public:
    // The standard textured-and-coloured program, positions already in clip space.
    static constexpr const char* kPositionTextureColorNoMVP = "ShaderPositionTextureColor_noMVP";
    // Attribute names bound to ShaderProgram::kPosition, kColor and kTexCoord.
    static constexpr const char* kAttributePosition = "a_position";
    static constexpr const char* kAttributeColor = "a_color";
    static constexpr const char* kAttributeTexCoord = "a_texCoord";

    static ShaderProgramCache* getInstance();
    // Drops every program and effect (tests start each case fresh with this).
    static void destroyInstance();

    // Registers `program` under `name` (and names the program so). No program or an empty name is logged
    // and changes nothing.
    void addProgram(ShaderProgram* program, const std::string& name);
    // The program registered under `name`, or nothing.
    ShaderProgram* getProgram(const std::string& name) const;

    // Says what the program named `programName` does (replacing what was said before; an effect of kind
    // None forgets it). An empty name is logged and changes nothing.
    void setProgramEffect(const std::string& programName, const ProgramEffect& effect);
    // The effect registered for `programName`, or nothing.
    const ProgramEffect* getProgramEffect(const std::string& programName) const;

    // A program built from a vertex and a fragment source file (found through FileUtils), with the
    // standard attributes bound to locations 0, 1 and 2 and linked; not registered. Nothing (logged)
    // when a file is missing or the program does not link.
    static ShaderProgram* createProgramFromFiles(const std::string& vertexFile,
                                                 const std::string& fragmentFile);
    // Binds the standard attributes to their locations and links.
    static bool bindStandardAttributesAndLink(ShaderProgram& program);

  private:
    ShaderProgramCache();
    void loadStandardPrograms();

    std::map<std::string, RefPtr<ShaderProgram>> programs_;
    std::map<std::string, ProgramEffect> effects_;
};

}  // namespace engine
