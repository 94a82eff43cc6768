/*
 * Turns a place on the seat grid into a small sprite on the edge of a cell. Both create overloads
 * end in init, which checks the cells, loads the picture, works out the position and last of all
 * enters the sprite in the shared list.
 */
#include "battle/obstacle.h"

#include "battle/battle_grid.h"
#include "services/engine/core/log.h"

namespace {

constexpr float kObstacleScale = 0.3f;

}  // namespace

std::vector<engine::RefPtr<Obstacle>> Obstacle::obstacles;

Obstacle* Obstacle::create(const std::string& name, const std::vector<int>& cells) {
    return engine::createWithInit<Obstacle>(name, cells);
}

Obstacle* Obstacle::create(const std::string& name, const ObstaclePosition& position) {
    return create(name, std::vector<int>{position.onVerticalLine, static_cast<int>(position.column),
                                         static_cast<int>(position.row)});
}

bool Obstacle::init(const std::string& name, const std::vector<int>& cells) {
    if (cells.size() != 3) {
        engine::log("Obstacle: '%s' needs three cells (flag, column, row), got %zu; not placed.",
                    name.c_str(), cells.size());
        return false;
    }
    if (!initWithSpriteFrameName("Others/objects/" + name + ".png")) return false;
    name_ = name;
    cells_ = cells;
    setScale(kObstacleScale);
    const engine::Vec2 corner =
        battle_grid::cellCorner(static_cast<float>(cells[1]), static_cast<float>(cells[2]));
    const float left = corner.x;
    const float bottom = corner.y;
    const float half = battle_grid::kCellSize / 2;
    // {1, 2, 3} lies on the left edge of column 2, half a cell above the bottom of row 3; {0, 2,
    // 3} lies on the bottom edge, half a cell to the right.
    if (cells[0] != 0) {
        setPosition(left, bottom + half);
    } else {
        setPosition(left + half, bottom);
    }
    obstacles.push_back(this);
    return true;
}
