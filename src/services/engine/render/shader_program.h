#pragma once
// A named shader program built from a vertex and a fragment source. Headless there is no GPU: the
// program keeps its sources and attribute bindings, and a back end that cannot run them draws the effect
// registered for the program's name (see shader_effect.h).

#include <map>
#include <string>

#include "services/engine/core/ref.h"

namespace engine {

class ShaderProgram : public Ref {
  public:
    // Standard attribute slots.
    enum Attribute { kPosition = 0, kColor = 1, kTexCoord = 2 };

    static ShaderProgram* createWithSources(const std::string& vertexSource,
                                            const std::string& fragmentSource);

    void bindAttribLocation(const std::string& attribute, int slot) { attributes_[attribute] = slot; }
    int getAttribLocation(const std::string& attribute) const;
    // Marks the program ready; fails when either source is empty.
    bool link();
    bool isLinked() const { return linked_; }

    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }
    // The name it was registered under in the program cache; its effect is looked up by it.
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

  private:
    ShaderProgram() = default;
    bool init(const std::string& vertexSource, const std::string& fragmentSource);

    std::string vertexSource_;
    std::string fragmentSource_;
    std::string name_;
    std::map<std::string, int> attributes_;
    bool linked_ = false;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

}  // namespace engine
