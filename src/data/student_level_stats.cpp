/*
 * Works out a student's displayed numbers by joining two shared tables by name: entry 0 of each
 * battle list and the bonus at the given level. Each list access goes through levelEntry, which
 * turns an index outside the list into 0 and records the report in one static set. Clearing that
 * set makes the gaps be logged again.
 */
#include "data/student_level_stats.h"

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "data/game_control.h"
#include "data/record_lookup.h"
#include "services/engine/core/log.h"

namespace {

// (student, list) pairs whose gap was logged since the rules were read.
std::set<std::pair<std::string, std::string>>& reportedGaps() {
    static std::set<std::pair<std::string, std::string>> gaps;
    return gaps;
}

// The entry, or 0 with one log line per student and list when the list does not reach it.
template <typename T>
T levelEntry(const std::vector<T>& list, int index, const std::string& name, const char* listName) {
    if (index >= 0 && index < static_cast<int>(list.size())) return list[static_cast<std::size_t>(index)];
    // The index is not part of the pair, so a second missing level in the same list stays silent.
    if (reportedGaps().emplace(name, listName).second) {
        engine::log("GameControl: %s has no %s entry %i; it reads as 0", name.c_str(), listName, index);
    }
    return T();
}

}  // namespace

StudentLevelStats studentLevelStats(const std::string& name, int level) {
    const StudentParameter& base = recordOf(GameControl::student_parameters, name);
    const StudentLevelParameter& bonus = recordOf(GameControl::student_level_parameters, name);
    StudentLevelStats stats;
    // Damage 50 with a bonus of 0.25 gives 62.5, which the cast cuts to 62.
    stats.power = static_cast<int>(static_cast<float>(levelEntry(base.damage, 0, name, "damage")) *
                                   (1.f + levelEntry(bonus.power, level, name, "power")));
    stats.cooldown = levelEntry(base.cooltime, 0, name, "cooltime") *
                     (1.f - levelEntry(bonus.speed, level, name, "speed"));
    // The bonus list has a name of its own, so a gap in it is not hidden by one already logged for
    // the base "range".
    stats.range = static_cast<int>(levelEntry(base.range, 0, name, "range") *
                                   (1.f + levelEntry(bonus.range, level, name, "range bonus")));
    stats.hp = static_cast<int>(static_cast<float>(levelEntry(base.hp, 0, name, "hp")) *
                                (1.f + levelEntry(bonus.hp, level, name, "hp bonus")));
    return stats;
}

int levelUpPrice(const std::string& name, int level) {
    // Going from level 3 to 4 reads entry 4. Where the list ends at the current level, the price
    // is 0.
    return levelEntry(recordOf(GameControl::student_level_parameters, name).exp, level + 1, name, "exp");
}

void forgetReportedLevelTableGaps() {
    reportedGaps().clear();
}
