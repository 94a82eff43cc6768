#pragma once
// Reads the running scene into a Screen, seeing only what the scene graph shows. It keeps what does not
// change while a battle runs (the pictures it knows, the path drawn on the floor) from one look to the
// next, so a look costs one walk over the battle layer's own children and the few nodes under them.

#include <vector>

#include "bot/pictures.h"
#include "bot/screen.h"
#include "services/engine/core/geometry.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace bot {

class ScreenReader {
  public:
    Screen read(const engine::Scene* scene);

  private:
    void readBattle(const engine::Node* battle, Screen& screen);
    void readPath(const engine::Node* canvas, const void* battle, Screen& screen);

    PictureBook pictures_;
    // The path is drawn once, when the battle is built.
    const void* pathBattle_ = nullptr;
    std::vector<engine::Vec2> path_;
};

}  // namespace bot
