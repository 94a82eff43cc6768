#pragma once
// Reads the running scene into a Screen, seeing only what the scene graph shows. It keeps what does not
// change while a scene runs (the pictures it knows, the path a battle draws on the floor) from one look
// to the next, so a look costs one walk over the battle layer's own children and the few nodes under
// them; and it watches a lesson's guide over the looks it takes to show its gesture.

#include <memory>
#include <vector>

#include "bot/lesson_watcher.h"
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
    void readPath(const engine::Node* canvas, Screen& screen);

    PictureBook pictures_;
    LessonWatcher lesson_;
    // What a battle draws once: the path on the floor, the HP bars' and the gauges' length.
    const void* battle_ = nullptr;
    float fullBar_ = 0.f;
    float fullGauge_ = 0.f;
    std::shared_ptr<const std::vector<engine::Vec2>> path_;
};

}  // namespace bot
