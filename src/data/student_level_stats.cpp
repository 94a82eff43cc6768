#include "data/student_level_stats.h"

#include "data/game_control.h"
#include "data/list_entry.h"
#include "data/record_lookup.h"

StudentLevelStats studentLevelStats(const std::string& name, int level) {
    const StudentParameter& base = recordOf(GameControl::student_parameters, name);
    const StudentLevelParameter& bonus = recordOf(GameControl::student_level_parameters, name);
    StudentLevelStats stats;
    stats.power = static_cast<int>(static_cast<float>(entryOrZero(base.damage, 0)) *
                                   (1.f + entryOrZero(bonus.power, level)));
    stats.cooldown = entryOrZero(base.cooltime, 0) * (1.f - entryOrZero(bonus.speed, level));
    stats.range = static_cast<int>(entryOrZero(base.range, 0) * (1.f + entryOrZero(bonus.range, level)));
    stats.hp =
        static_cast<int>(static_cast<float>(entryOrZero(base.hp, 0)) * (1.f + entryOrZero(bonus.hp, level)));
    return stats;
}

int levelUpPrice(const std::string& name, int level) {
    return entryOrZero(recordOf(GameControl::student_level_parameters, name).exp, level + 1);
}
