#pragma once
// What a bouncing ball or a growing whirl strikes in the final stage: every unit of the enemies list as
// it stands that frame, whatever its HP or visibility, each struck through the units' attack rule with a
// fresh copy of the stored attack.

#include <memory>

#include "battle/strike_targets.h"
#include "final_stage/unit_attack_info.h"

std::unique_ptr<StrikeTargets> finalStageStrikes(const UnitAttackInfo& attack);
