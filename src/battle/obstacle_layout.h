#pragma once
// Where a room's obstacles go: along both sides of every segment of its path, on the lines between the
// seats, leaving out the places where the path itself crosses a line (its turns and straight runs).

#include <vector>

#include "battle/obstacle_position.h"
#include "services/engine/core/geometry.h"

struct ObstacleLayout {
    // In the order they are laid, each once.
    std::vector<ObstaclePosition> obstacles;
    // The lines the path crosses; an obstacle there gets no object.
    std::vector<ObstaclePosition> crossings;

    bool isCrossing(const ObstaclePosition& position) const;
};

// The layout along `path`, which is taken between the entry (5, 5) and (0, 0), both added.
ObstacleLayout layOutObstacles(std::vector<engine::Vec2> path);
