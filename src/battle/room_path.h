#pragma once
// The path the zombie units walk: from the entry corner (5, 5) through a room's targets to an end point
// beside the class representative's seat. Points lie on the lines between the 5 x 5 seats, 0 to 5 on
// each axis.

#include <string>
#include <vector>

#include "services/engine/core/geometry.h"

// Where the zombie units enter: the corner outside the top-right seat.
constexpr float kPathEntry = 5.f;

// A target "x,y": the column digit at index 0 and the row digit at index 2, each above 5 lowered to 5.
// False for a text that is shorter or whose two places are not digits (the corner is then skipped).
bool readPathCorner(const std::string& text, engine::Vec2& corner);

// Where a path whose last corner is `last` ends: (0, 1) when it ends on row 1, else (1, 0) when it ends
// on column 1, else (0, 0); a last corner on row 0 or column 0 always ends at (0, 0).
engine::Vec2 pathEndPoint(const engine::Vec2& last);

// The entry, the corners in order, and the end point.
std::vector<engine::Vec2> buildPath(const std::vector<engine::Vec2>& corners);
