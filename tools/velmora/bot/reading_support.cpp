// Small readings every part of the screen reader shares.

#include <cctype>

#include "bot/screen_parts.h"
#include "testing/scene_query.h"

namespace bot::parts {

bool looksShown(const engine::Node* node) {
    return velmora_testing::isShown(node);
}

std::vector<int> numbersIn(const std::string& text) {
    std::vector<int> numbers;
    bool inNumber = false;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            inNumber = false;
            continue;
        }
        if (!inNumber) numbers.push_back(0);
        inNumber = true;
        // Counters stay far below the int range; a run of digits longer than that saturates.
        int& number = numbers.back();
        number = number > 100000000 ? number : number * 10 + (c - '0');
    }
    return numbers;
}

}  // namespace bot::parts
