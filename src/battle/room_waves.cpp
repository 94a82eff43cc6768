/*
 * Turns one wave element into a time-ordered list of single spawns and into the attack and defense
 * factors of its zombies. Both readers wrap each element in a RulesEntry, which is handed the
 * range of every number asked for. Spawns of all rules are gathered first and sorted once at the
 * end, because the rules may overlap in time.
 */
#include "battle/room_waves.h"

#include <algorithm>
#include <climits>

#include "services/engine/core/log.h"

namespace {

// Zero or less brings no unit.
constexpr IntRange kRepeatRange{INT_MIN, kMaxSpawnRepeat};

void appendSpawns(const RulesEntry& rule, std::vector<ZonbieSpawn>& spawns) {
    const std::string name = rule.text("name");
    const float time = rule.real("time", kWaveSecondsRange);
    const float interval = rule.real("interval", kWaveSecondsRange);
    const int repeat = rule.integer("repeat", kRepeatRange);
    // A rule with time 2, interval 0.5 and repeat 3 gives spawns at 2, 2.5 and 3. Each time is
    // computed from the index instead of adding up, so rounding does not build up over a long
    // rule.
    for (int i = 0; i < repeat; ++i) {
        spawns.push_back(ZonbieSpawn{name, time + static_cast<float>(i) * interval});
    }
}

ZombieBalance readFactors(const RulesEntry& entry) {
    return ZombieBalance{entry.real("attack", kFactorRange), entry.real("defense", kFactorRange)};
}

}  // namespace

std::vector<ZonbieSpawn> readWave(const tinyxml2::XMLElement* wave, const std::string& path) {
    std::vector<ZonbieSpawn> spawns;
    for (const tinyxml2::XMLElement* rule = wave->FirstChildElement("zonbie"); rule;
         rule = rule->NextSiblingElement()) {
        appendSpawns(RulesEntry(rule, path), spawns);
    }
    // A stable sort keeps spawns that compare equal in the order of the file, so simultaneous
    // units come out the same way on every run.
    std::stable_sort(spawns.begin(), spawns.end());
    return spawns;
}

WaveBalance readWaveBalance(const tinyxml2::XMLElement* wave, const std::string& roomId,
                            const std::string& path) {
    const char* num = wave->Attribute("num");
    // Serves the log lines only; a wave without "num" is still read.
    const std::string waveName = num ? num : "";
    WaveBalance balance;
    // Without a "base" element the balance keeps the values it was constructed with.
    if (const tinyxml2::XMLElement* base = wave->FirstChildElement("base")) {
        const ZombieBalance factors = readFactors(RulesEntry(base, path));
        balance.attack = factors.attack;
        balance.defense = factors.defense;
    } else {
        engine::log("Room: wave '%s' of room '%s' in '%s' has no base balance; using attack 1 and defense 1.",
                    waveName.c_str(), roomId.c_str(), path.c_str());
    }
    // The lookup goes by name at each step, so "base" and other elements between the kinds are
    // passed over.
    for (const tinyxml2::XMLElement* zombie = wave->FirstChildElement("zombie"); zombie;
         zombie = zombie->NextSiblingElement("zombie")) {
        const RulesEntry entry(zombie, path);
        const std::string kind = entry.attribute("name");
        const ZombieBalance factors = readFactors(entry);
        balance.kinds[kind] = factors;
        engine::log("Custom stats in wave '%s' for '%s' found -> Attack:%f, Defense:%f", waveName.c_str(),
                    kind.c_str(), static_cast<double>(factors.attack), static_cast<double>(factors.defense));
    }
    return balance;
}
