#pragma once
// The plain title screen a run starts from until the start screen exists: the game's name on black.

namespace engine {
class Scene;
}

class TitleScene {
  public:
    TitleScene() = delete;
    static engine::Scene* createScene();
};
