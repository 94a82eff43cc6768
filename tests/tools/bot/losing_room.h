#pragma once
// A room the class cannot win: one zombie unit a wave that nothing stops (far more HP than even the
// protagonist's flame takes away, and too short a reach to crash into a shield) and that takes every
// life at the end of the path. Each wave's unit is its last, so the first lethal hit is not forgiven by
// the shield lesson.

#include <string>

namespace velmora_test {

// Written under the first stage's id, whose stamina cost the restarts pay.
constexpr const char* kLosingRoom = "1時間目";

inline std::string losingRoomBody() {
    return "<room_number>1</room_number><teacher_name>ishida</teacher_name>"
           "<balancing><zombies_cost_multiplier>1</zombies_cost_multiplier></balancing><cost>150</cost>"
           "<targets><t>5,2</t><t>2,2</t><t>2,1</t></targets>"
           "<students><student><name>umehara</name><position>1,3</position></student></students>";
}

inline std::string losingWaves(int count) {
    std::string waves;
    for (int i = 0; i < count; ++i) {
        waves +=
            "<wave><zonbie><name>brute</name><time>0.5</time><interval>1</interval><repeat>1</repeat>"
            "</zonbie></wave>";
    }
    return waves;
}

inline std::string bruteKind() {
    return "<zombies><kind><image_name>normal</image_name><name>brute</name><hp>16000000</hp>"
           "<speed>12</speed><attack>1</attack><attack_interval>2</attack_interval>"
           "<attack_range>10</attack_range><attack_damage>1</attack_damage><is_blind_immune>1</"
           "is_blind_immune>"
           "<is_slow_immune>1</is_slow_immune><is_dot_immune>1</is_dot_immune><is_stun_immune>1</"
           "is_stun_immune>"
           "<cost>1</cost><reach_damage>10</reach_damage></kind></zombies>";
}

}  // namespace velmora_test
