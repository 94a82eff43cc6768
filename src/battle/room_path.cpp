/*
 * Turns corner texts into grid points and joins them into one walk from the entry to an end point.
 * The end depends only on the last point before it.
 */
#include "battle/room_path.h"

#include <algorithm>

namespace {

constexpr size_t kCornerTextLength = 3;  // "x,y"

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

float gridCoordinate(char digit) {
    // The digit '7' gives min(7, 5) = 5, so a point never leaves the grid.
    return static_cast<float>(std::min(digit - '0', static_cast<int>(kPathEntry)));
}

}  // namespace

bool readPathCorner(const std::string& text, engine::Vec2& corner) {
    // The length is tested first so that index 2 exists.
    if (text.size() < kCornerTextLength || !isDigit(text[0]) || !isDigit(text[2])) return false;
    corner = engine::Vec2(gridCoordinate(text[0]), gridCoordinate(text[2]));
    return true;
}

engine::Vec2 pathEndPoint(const engine::Vec2& last) {
    const int x = static_cast<int>(last.x);
    const int y = static_cast<int>(last.y);
    // Tested before the rows and columns of 1: a last corner (0, 1) ends at (0, 0), not at (0, 1).
    if (x == 0 || y == 0) return engine::Vec2(0, 0);
    // Row 1 goes before column 1, so (1, 1) ends at (0, 1).
    if (y == 1) return engine::Vec2(0, 1);
    if (x == 1) return engine::Vec2(1, 0);
    return engine::Vec2(0, 0);
}

std::vector<engine::Vec2> buildPath(const std::vector<engine::Vec2>& corners) {
    std::vector<engine::Vec2> path;
    path.reserve(corners.size() + 2);
    path.emplace_back(kPathEntry, kPathEntry);
    path.insert(path.end(), corners.begin(), corners.end());
    // Without corners the last point is the entry (5, 5), which ends at (0, 0).
    path.push_back(pathEndPoint(path.back()));
    return path;
}
