#pragma once
// A scene: the root of one screen, an empty container of the design size.

#include "services/engine/scene/node.h"

namespace engine {

class Scene : public Node {
  public:
    static Scene* create();
    const char* getTypeName() const override { return "Scene"; }

  protected:
    Scene() = default;
    bool init() override;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

}  // namespace engine
