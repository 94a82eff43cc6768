#pragma once
// Where an obstacle lies on the seat grid: on the line between two columns (at the left edge of
// `column`, mid-height of `row`) when `onVerticalLine` is non-zero, else on the line between two rows
// (mid-width of `column`, at the lower edge of `row`).

#include <cstdint>

struct ObstaclePosition {
    int32_t onVerticalLine = 0;
    float column = 0.f;
    float row = 0.f;

    bool operator==(const ObstaclePosition& other) const {
        return onVerticalLine == other.onVerticalLine && column == other.column && row == other.row;
    }
    bool operator!=(const ObstaclePosition& other) const { return !(*this == other); }
};
