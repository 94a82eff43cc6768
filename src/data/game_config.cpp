#include "data/game_config.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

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
        out.push_back(static_cast<int>(std::clamp<long long>(leadingInteger(piece), INT_MIN, INT_MAX)));
    }
}

long long GameConfig::leadingInteger(const std::string& text) {
    constexpr long long kBeyondEveryInt = 1LL << 40;
    const char* cursor = text.c_str();
    while (*cursor == ' ' || (*cursor >= '\t' && *cursor <= '\r')) ++cursor;
    const bool negative = *cursor == '-';
    if (*cursor == '-' || *cursor == '+') ++cursor;
    long long value = 0;
    for (; *cursor >= '0' && *cursor <= '9'; ++cursor) {
        value = std::min(kBeyondEveryInt, value * 10 + (*cursor - '0'));
    }
    return negative ? -value : value;
}
