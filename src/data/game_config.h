#pragma once
// Small stateless helpers the rules and the battle share: squared distances and comma-list splitting.

#include <string>
#include <vector>

#include "services/engine/core/geometry.h"

class GameConfig {
  public:
    // (a.x - b.x)^2 + (a.y - b.y)^2, without the root: callers compare it with squared ranges.
    static float distancePow(const engine::Vec2& a, const engine::Vec2& b);

    // Each splitter cuts `text` at every `separator` and appends the pieces, in order, to `out` (which is
    // not cleared). Empty text appends nothing; otherwise every piece counts, the one after a trailing
    // separator and the one between two adjacent separators included. Pieces convert with strtod
    // (narrowed to float) or atoi's reading, so an empty or non-numeric piece becomes 0; an integer
    // beyond the int range becomes the nearest int.
    static void splitToFloat(const std::string& text, char separator, std::vector<float>& out);
    static void splitToInt(const std::string& text, char separator, std::vector<int>& out);
    static void splitToString(const std::string& text, char separator, std::vector<std::string>& out);
};
