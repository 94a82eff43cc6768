#pragma once
// The classroom's measures every unit shares: the grid of 112-point cells whose cell (0, 0) has its
// lower-left corner at (40, 280), and the motion frame: speeds are in points per 1/60 s, so a step is
// (dt / (1/60)) * speed whatever the frame rate.

#include "services/engine/core/geometry.h"

namespace battle_grid {

constexpr float kCellSize = 112.f;
constexpr float kOriginX = 40.f;
constexpr float kOriginY = 280.f;
constexpr float kMotionFrameSeconds = 1.f / 60.f;

// The lower-left corner of a cell.
constexpr engine::Vec2 cellCorner(float cellX, float cellY) {
    return {cellX * kCellSize + kOriginX, cellY * kCellSize + kOriginY};
}
// Where a seat's student stands: the middle of its cell.
constexpr engine::Vec2 cellCentre(float cellX, float cellY) {
    return {cellX * kCellSize + kOriginX + kCellSize / 2.f, cellY * kCellSize + kOriginY + kCellSize / 2.f};
}
// Timers count down in float frame times, whose sum misses a whole interval by a rounding error; a timer
// within this slack of zero is up, so a 0.25 s wait ends on its fifteenth frame at 60 a second, not the
// sixteenth.
constexpr float kTimerSlack = 1e-5f;
constexpr bool timeIsUp(float remaining) {
    return remaining <= kTimerSlack;
}
// How far something at `speed` moves in dt seconds.
constexpr float motionStep(float dt, float speed) {
    return (dt / kMotionFrameSeconds) * speed;
}

}  // namespace battle_grid
