// "parameters/FinalStageParameters.xml", the final stage's unit kinds, through the units' reader.
#include <cstdlib>
#include <map>
#include <string>

#include "final_stage/final_stage_unit_parameter.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::folders();
    velmora_fuzz::writeAsset("parameters/FinalStageParameters.xml", velmora_fuzz::bytesOf(data, size));
    std::map<std::string, FinalStageUnitParameter> kinds;
    readFinalStageUnitParameters(kinds);
    // Every kind read is one a unit can be made of: its HP bar and ratios divide by its HP, and the
    // attack type picks one of the five behaviours.
    for (const auto& entry : kinds) {
        const FinalStageUnitParameter& kind = entry.second;
        if (kind.name != entry.first || kind.hp < 1 || kind.attack_type < 0 || kind.attack_type > 4 ||
            kind.attack_damage < 0 || kind.cost_value < 0 || kind.skill_cost < 0 ||
            !(kind.move_speed >= 0.f) || !(kind.attack_range >= 0.f) || !(kind.attack_cooldown >= 0.f) ||
            !(kind.attack_projectile_speed >= 0.f))
            std::abort();
    }
    return 0;
}
