#pragma once
// The records of the rules files, each read from one entry element.

#include "data/rules_file.h"
#include "data/stage_rewards.h"
#include "data/student_level_parameter.h"
#include "data/student_parameter.h"
#include "data/student_profile.h"

StudentParameter readStudentParameter(const RulesEntry& entry);
StudentLevelParameter readStudentLevelParameter(const RulesEntry& entry);
// Loot entries whose quantity is 0 or less are left out.
StageRewards readStageRewards(const RulesEntry& entry);
StudentProfile readStudentProfile(const RulesEntry& entry);
