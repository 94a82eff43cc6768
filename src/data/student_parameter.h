#pragma once
// A student's battle numbers, one record per character key (read from "parameters/StudentParameters.xml").
// The lists marked "per stage" hold one entry per ascension stage in battle, index 0 being the student as
// first placed.

#include <string>
#include <vector>

struct StudentParameter {
    std::string name;
    std::string image_name;
    std::vector<float> range;               // per stage
    std::vector<float> attacktime;          // per stage
    std::vector<float> cooltime;            // per stage
    std::vector<int> damage;                // per stage
    std::vector<int> cost;                  // entry 0 places the student, entry k ascends it to stage k
    int skill_cost = 0;                     // exotic matter spent by the skill
    std::string skill_item;                 // item consumed by the skill
    std::vector<float> area_attack_circle;  // per stage
    std::vector<float> debuff_dot_time;
    std::vector<int> debuff_dot_damage;
    std::vector<float> debuff_slow_time;
    std::vector<float> debuff_slow_ratio;
    std::vector<float> debuff_blind_time;
    std::vector<float> debuff_stun_time;
    std::vector<std::string> throw_image_names;
    std::vector<std::string> attack_sounds;
    std::vector<int> attack_onomatopoeia;
    std::string ulti_sound;
    std::vector<int> hp;  // per stage
    float throw_speed = 0.f;
    bool round_attack = false;
    bool recovery = false;
    // The shortest of range, attacktime, cooltime, damage, cost and hp.
    int level_count = 0;
    std::vector<std::string> strong;
    std::vector<std::string> weak;
};
