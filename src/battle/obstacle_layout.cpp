/*
 * Walks a path of grid corners segment by segment and collects two sets of cell edges: those that
 * touch the path from either side, and those the path itself runs along. The two sets may overlap
 * at turns, so a caller asks isCrossing about a place once the whole layout is done.
 */
#include "battle/obstacle_layout.h"

#include <algorithm>

#include "battle/room_path.h"

namespace {

constexpr int kGridLines = 5;  // the highest line index on either axis

// Neighbouring segments share a corner and would list its edges twice. Exact float comparison
// works here because the coordinates come from whole numbers.
void addOnce(std::vector<ObstaclePosition>& positions, const ObstaclePosition& position) {
    if (std::find(positions.begin(), positions.end(), position) == positions.end()) {
        positions.push_back(position);
    }
}

ObstaclePosition at(int onVerticalLine, int column, int row) {
    return ObstaclePosition{onVerticalLine, static_cast<float>(column), static_cast<float>(row)};
}

// A segment along row line `row`, from column `from` to column `to`.
void layAlongRow(ObstacleLayout& layout, int row, int from, int to) {
    // Corners include both ends, but the edges between them number one fewer, hence the two
    // bounds. Row 5 from column 3 to 5 gives obstacles {1, 3, 4}, {1, 4, 4}, {1, 5, 4} and
    // crossings {0, 3, 5}, {0, 4, 5}; nothing is laid above the top line.
    for (int x = from; x <= to; ++x) {
        if (row < kGridLines) addOnce(layout.obstacles, at(1, x, row));
        if (row > 0) addOnce(layout.obstacles, at(1, x, row - 1));
        if (x < to) addOnce(layout.crossings, at(0, x, row));
    }
}

// A segment along column line `column`, from row `from` to row `to`.
void layAlongColumn(ObstacleLayout& layout, int column, int from, int to) {
    for (int y = from; y <= to; ++y) {
        if (column < 1) {
            addOnce(layout.obstacles, at(0, column, y));
        } else {
            addOnce(layout.obstacles, at(0, column - 1, y));
            if (column < kGridLines) addOnce(layout.obstacles, at(0, column, y));
        }
        if (y < to) addOnce(layout.crossings, at(1, column, y));
    }
}

}  // namespace

bool ObstacleLayout::isCrossing(const ObstaclePosition& position) const {
    return std::find(crossings.begin(), crossings.end(), position) != crossings.end();
}

ObstacleLayout layOutObstacles(std::vector<engine::Vec2> path) {
    path.insert(path.begin(), engine::Vec2(kPathEntry, kPathEntry));
    path.emplace_back(0.f, 0.f);
    ObstacleLayout layout;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const int px = static_cast<int>(path[i].x);
        const int py = static_cast<int>(path[i].y);
        const int qx = static_cast<int>(path[i + 1].x);
        const int qy = static_cast<int>(path[i + 1].y);
        if (px != qx) {
            layAlongRow(layout, py, std::min(px, qx), std::max(px, qx));
        } else if (py != qy) {
            layAlongColumn(layout, px, std::min(py, qy), std::max(py, qy));
        }
    }
    return layout;
}
