#include "battle/zonbie_parameter.h"

#include <climits>
#include <utility>

#include "data/rules_file.h"
#include "services/engine/core/log.h"

namespace {

constexpr const char* kZombieParametersFile = "parameters/ZombieParameters.xml";
// A flag is any whole number, non-zero meaning true: a negative one must not be clamped to false.
constexpr IntRange kFlagRange{INT_MIN, INT_MAX};

ZonbieParameter readKind(const RulesEntry& entry) {
    ZonbieParameter kind;
    kind.image_name = entry.text("image_name");
    kind.name = entry.text("name");
    // Hit points and damage are multiplied by the room's float factors.
    kind.hp = entry.integer("hp", kScaledCountRange);
    kind.speed = entry.real("speed", kAmountRange);
    kind.attack = entry.integer("attack", kCountRange);
    // Whole numbers in the file, kept as floats.
    kind.attack_interval = static_cast<float>(entry.integer("attack_interval", kCountRange));
    kind.attack_range = static_cast<float>(entry.integer("attack_range", kCountRange));
    kind.attack_damage = static_cast<float>(entry.integer("attack_damage", kScaledCountRange));
    kind.is_blind_immune = entry.integer("is_blind_immune", kFlagRange) != 0;
    kind.is_slow_immune = entry.integer("is_slow_immune", kFlagRange) != 0;
    kind.is_dot_immune = entry.integer("is_dot_immune", kFlagRange) != 0;
    kind.is_stun_immune = entry.integer("is_stun_immune", kFlagRange) != 0;
    kind.cost = entry.integer("cost", kCountRange);
    kind.reach_damage = entry.integer("reach_damage", kCountRange);
    return kind;
}

}  // namespace

bool readZonbieParameters(std::map<std::string, ZonbieParameter>& kinds) {
    // The document is parsed whole before the first kind is visited, so a failure changes nothing.
    const bool parsed = forEachRootChild(kZombieParametersFile, [&kinds](const RulesEntry& entry) {
        ZonbieParameter kind = readKind(entry);
        kinds[kind.name] = std::move(kind);
    });
    if (!parsed) engine::log("parse error at %s", kZombieParametersFile);
    return parsed;
}
