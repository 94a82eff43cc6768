#pragma once
// Where to call a character in: the free seat whose reach covers most of the path the zombie units walk.

#include <vector>

#include "bot/screen.h"

namespace bot {

// How many of the path's points lie within `reach` of the seat.
int pathCovered(const SeatView& seat, const std::vector<engine::Vec2>& path, float reach);

// The free seat, among those `usable` accepts, that covers most of the path within `reach`; the first
// in the screen's order on a tie; nothing when no such seat reaches the path at all.
template <typename Usable>
const SeatView* bestFreeSeat(const Screen& screen, const std::vector<engine::Vec2>& path, float reach,
                             Usable usable) {
    const SeatView* best = nullptr;
    int bestCovered = 0;
    for (const SeatView& seat : screen.seats) {
        if (!seat.free() || !usable(seat)) continue;
        const int covered = pathCovered(seat, path, reach);
        if (covered > bestCovered) {
            best = &seat;
            bestCovered = covered;
        }
    }
    return best;
}

}  // namespace bot
