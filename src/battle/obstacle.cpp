#include "battle/obstacle.h"

#include "services/engine/core/log.h"

namespace {

constexpr float kCellSize = 112.f;
constexpr float kGridOriginX = 40.f;
constexpr float kGridOriginY = 280.f;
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
    const float left = cells[1] * kCellSize + kGridOriginX;
    const float bottom = cells[2] * kCellSize + kGridOriginY;
    const float half = kCellSize / 2;
    if (cells[0] != 0) {
        setPosition(left, bottom + half);
    } else {
        setPosition(left + half, bottom);
    }
    obstacles.push_back(this);
    return true;
}
