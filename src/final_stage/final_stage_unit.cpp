#include "final_stage/final_stage_unit.h"

float FinalStageUnit::cost_multiplier = 1.0f;
