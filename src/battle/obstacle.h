#pragma once
// Scenery lying on the lines between seats (school bags and the like). Nothing hits it and it hits
// nothing; the room places it along the path and the battle adds it to the scene.

#include <string>
#include <vector>

#include "battle/obstacle_position.h"
#include "services/engine/core/ref.h"
#include "services/engine/scene/sprite.h"

class Obstacle : public engine::Sprite {
  public:
    // Every obstacle of the running battle; the battle empties it when it ends.
    static std::vector<engine::RefPtr<Obstacle>> obstacles;

    // `cells` is (flag, column, row). Nothing when the frame "Others/objects/<name>.png" is missing.
    static Obstacle* create(const std::string& name, const std::vector<int>& cells);
    static Obstacle* create(const std::string& name, const ObstaclePosition& position);

    const char* getTypeName() const override { return "Obstacle"; }
    const std::string& getName() const { return name_; }
    const std::vector<int>& getCells() const { return cells_; }

  protected:
    Obstacle() = default;
    bool init(const std::string& name, const std::vector<int>& cells);

  private:
    std::string name_;
    std::vector<int> cells_;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
