#include "final_stage/final_stage_unit_parameter.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "data/rules_file.h"
#include "services/engine/core/log.h"

namespace {

constexpr const char* kUnitsFile = "parameters/FinalStageParameters.xml";
// A flag is any whole number, non-zero meaning true: a negative one must not be clamped to false.
constexpr IntRange kFlagRange{INT_MIN, INT_MAX};
// 0 none, 1 strike, 2 all in reach on both sides, 3 throw, 4 heal.
constexpr IntRange kAttackTypeRange{0, 4};

FinalStageUnitParameter readKind(const RulesEntry& entry) {
    FinalStageUnitParameter kind;
    kind.name = entry.text("name");
    // Every HP bar and ratio divides by the maximum, so a kind has at least one point.
    kind.hp = std::max(1, entry.integer("hp", kScaledCountRange));
    kind.can_move = entry.integer("can_move", kFlagRange) != 0;
    kind.move_speed = entry.real("move_speed", kAmountRange);
    kind.attack_type = entry.integer("attack_type", kAttackTypeRange);
    kind.attack_damage = entry.integer("attack_damage", kScaledCountRange);
    kind.attack_range = entry.real("attack_range", kAmountRange);
    kind.attack_cooldown = entry.real("attack_cooldown", kAmountRange);
    kind.attack_sound_name = entry.text("attack_sound_name");
    kind.attack_projectile_name = entry.text("attack_projectile_name");
    kind.attack_projectile_speed = entry.real("attack_projectile_speed", kAmountRange);
    kind.skill_cost = entry.integer("skill_cost", kCountRange);
    // Prices are multiplied by the glove's float factor.
    kind.cost_value = entry.integer("cost_value", kScaledCountRange);
    return kind;
}

}  // namespace

bool readFinalStageUnitParameters(std::map<std::string, FinalStageUnitParameter>& kinds) {
    // The document is parsed whole before the first kind is visited, so a failure changes nothing.
    const bool parsed = forEachRootChild(kUnitsFile, [&kinds](const RulesEntry& entry) {
        FinalStageUnitParameter kind = readKind(entry);
        kinds[kind.name] = std::move(kind);
    });
    if (!parsed) engine::log("parse error at %s", kUnitsFile);
    return parsed;
}
