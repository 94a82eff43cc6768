#pragma once
// A renderer turns the running scene into pictures once per frame. Back ends are chosen at start-up;
// without one the loop runs headless and draws nothing.

namespace engine {

class Scene;

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void render(Scene& scene) = 0;
};

}  // namespace engine
