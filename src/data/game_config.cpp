/*
 * Computes squared distances and cuts separated text into strings, floats or ints. Both numeric
 * splitters first cut the text with splitToString, then convert each piece.
 */
#include "data/game_config.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "services/engine/core/number_text.h"

float GameConfig::distancePow(const engine::Vec2& a, const engine::Vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

void GameConfig::splitToString(const std::string& text, char separator, std::vector<std::string>& out) {
    if (text.empty()) return;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            // The rest of the text is always a piece, even when empty: "4,,7," cut at commas gives
            // "4", "", "7" and "".
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

void GameConfig::splitToFloat(const std::string& text, char separator, std::vector<float>& out) {
    std::vector<std::string> pieces;
    splitToString(text, separator, pieces);
    for (const std::string& piece : pieces) {
        out.push_back(static_cast<float>(std::strtod(piece.c_str(), nullptr)));
    }
}

void GameConfig::splitToInt(const std::string& text, char separator, std::vector<int>& out) {
    std::vector<std::string> pieces;
    splitToString(text, separator, pieces);
    for (const std::string& piece : pieces) {
        // The value is clamped while still a long long, because narrowing first would lose the
        // size of an out-of-range number.
        out.push_back(
            static_cast<int>(std::clamp<long long>(engine::readLeadingInteger(piece), INT_MIN, INT_MAX)));
    }
}
