#pragma once
// A node's own use of a shader program: the program plus the node's float uniform values.

#include <map>
#include <string>

#include "services/engine/core/ref.h"
#include "services/engine/render/shader_program.h"

namespace engine {

class ProgramState : public Ref {
  public:
    // Nothing when `program` is null.
    static ProgramState* create(ShaderProgram* program);

    ShaderProgram* getProgram() const { return program_.get(); }
    void setUniformFloat(const std::string& name, float value) { floats_[name] = value; }
    // The value set for `name`, or `fallback` when none was set.
    float getUniformFloat(const std::string& name, float fallback = 0.f) const;
    bool hasUniform(const std::string& name) const { return floats_.count(name) != 0; }
    const std::map<std::string, float>& getUniformFloats() const { return floats_; }

  private:
    ProgramState() = default;
    bool init(ShaderProgram* program);

    RefPtr<ShaderProgram> program_;
    std::map<std::string, float> floats_;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

}  // namespace engine
