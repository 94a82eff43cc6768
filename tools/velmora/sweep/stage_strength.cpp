#include "sweep/stage_strength.h"

#include <tinyxml2.h>

#include <map>

#include "battle/room_document.h"
#include "battle/room_waves.h"
#include "battle/zonbie_parameter.h"
#include "services/engine/core/log.h"
#include "services/engine/engine_setup.h"

namespace {

constexpr const char* kSpawnsFile = "parameters/Spawns.xml";
constexpr const char* kBalancingFile = "parameters/Balancing.xml";

// The defense a unit of `kind` spawns with: the kind's own factor when the wave lists it, else the
// wave's base; a wave with no balance at all fights at the neutral factor.
float defenseOf(const std::vector<WaveBalance>& balances, size_t wave, const std::string& kind) {
    return wave < balances.size() ? balances[wave].forKind(kind).defense : WaveBalance().defense;
}

std::vector<WaveBalance> roomBalances(const tinyxml2::XMLDocument& balancing, const std::string& id) {
    std::vector<WaveBalance> balances;
    const tinyxml2::XMLElement* root = balancing.RootElement();
    const tinyxml2::XMLElement* room = findRoomElement(root ? root->FirstChildElement() : nullptr, id);
    for (const tinyxml2::XMLElement* wave = room ? room->FirstChildElement() : nullptr; wave;
         wave = wave->NextSiblingElement()) {
        balances.push_back(readWaveBalance(wave, id, kBalancingFile));
    }
    return balances;
}

long long roomHitPoints(const tinyxml2::XMLDocument& spawns, const tinyxml2::XMLDocument& balancing,
                        const std::map<std::string, ZonbieParameter>& kinds, const std::string& id) {
    const std::vector<WaveBalance> balances = roomBalances(balancing, id);
    const tinyxml2::XMLElement* room = findRoomElement(spawns.FirstChildElement(), id);
    long long total = 0;
    size_t index = 0;
    for (const tinyxml2::XMLElement* wave = room ? room->FirstChildElement() : nullptr; wave;
         wave = wave->NextSiblingElement(), ++index) {
        for (const ZonbieSpawn& spawn : readWave(wave, kSpawnsFile)) {
            const auto kind = kinds.find(spawn.name);
            if (kind == kinds.end()) continue;
            // A unit's hit points are truncated to whole points, as the battle gives them.
            total += static_cast<int>(static_cast<float>(kind->second.hp) *
                                      defenseOf(balances, index, spawn.name));
        }
    }
    return total;
}

}  // namespace

std::vector<long long> stageZombieHitPoints(const std::string& assetsFolder,
                                            const std::string& writableFolder,
                                            const std::vector<std::string>& courseIds) {
    engine::setUpEngine({{assetsFolder}, writableFolder});
    // The readers log what a run logs (every custom factor); the sweep's output is its table.
    const engine::LogSink previous = engine::setLogSink([](const std::string&) {});
    tinyxml2::XMLDocument spawns;
    tinyxml2::XMLDocument balancing;
    std::map<std::string, ZonbieParameter> kinds;
    readRoomDocument(kSpawnsFile, spawns);
    readRoomDocument(kBalancingFile, balancing);
    readZonbieParameters(kinds);
    std::vector<long long> hitPoints;
    for (const std::string& id : courseIds) hitPoints.push_back(roomHitPoints(spawns, balancing, kinds, id));
    engine::setLogSink(previous);
    return hitPoints;
}
