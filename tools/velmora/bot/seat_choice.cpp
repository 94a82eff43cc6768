/*
 * Counts path points by squared distance, sparing a square root; the rim counts, and an empty path
 * gives 0.
 */
#include "bot/seat_choice.h"

namespace bot {

int pathCovered(const SeatView& seat, const std::vector<engine::Vec2>& path, float reach) {
    const float reachSquared = reach * reach;
    int covered = 0;
    for (const engine::Vec2& point : path) {
        if ((point - seat.point).lengthSquared() <= reachSquared) ++covered;
    }
    return covered;
}

}  // namespace bot
