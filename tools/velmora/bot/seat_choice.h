#pragma once
// Where to call a character in: seats are worth what their reach covers of the path the zombie units
// walk.

#include <vector>

#include "bot/screen.h"

namespace bot {

// How many of the path's points lie within `reach` of the seat.
int pathCovered(const SeatView& seat, const std::vector<engine::Vec2>& path, float reach);

}  // namespace bot
