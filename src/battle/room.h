#pragma once
// Everything the battle needs to know about one classroom stage before play: its teacher, starting cost
// and lives, the zombie path, the waves and their balance, the tutorials tied to waves, the students it
// seats and the obstacles it lays. Read from "parameters/Rooms.xml", "parameters/Spawns.xml" and
// "parameters/Balancing.xml", all keyed by the room's id.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "battle/tutorial.h"
#include "battle/wave_balance.h"
#include "battle/zonbie_spawn.h"
#include "services/engine/core/geometry.h"
#include "services/engine/core/ref.h"
#include "services/engine/core/value.h"

namespace tinyxml2 {
class XMLElement;
}

class Room : public engine::Ref {
  public:
    // Always a room: what a file does not supply stays empty or at its default.
    static Room* createWithID(const std::string& id);

    bool initWithID(const std::string& id);
    // Lays the obstacles along `pathPoints` into Obstacle::obstacles: one random draw per place on the
    // lines beside the path (crossings included, so the stream stays the same for the same path), and
    // an object on every place the path does not cross.
    void createObstacles(std::vector<engine::Vec2> pathPoints);
    // (attack, defense) for a unit of `kind` spawned in wave `waveIndex` (from 0): the kind's own
    // factors when the wave lists it, else the wave's base; 1 and 1 (logged) for a wave with no balance.
    std::pair<float, float> getZombieBalancing(int waveIndex, const std::string& kind) const;

    std::string id;
    int roomNumber = 0;
    std::string teacherName;
    // The cost points: the starting balance, then the current one during play.
    engine::Value cost = 0;
    engine::Value lives = 0;
    engine::Value maxLives = 0;
    std::vector<engine::Vec2> pathPoints;
    std::vector<std::vector<ZonbieSpawn>> waves;
    std::map<int, std::vector<Tutorial>> tutorials;
    float costRewardMultiplier = 1.f;
    std::vector<WaveBalance> waveBalances;

  private:
    Room() = default;

    void readRoom();
    void readPath(const tinyxml2::XMLElement* room, const std::string& path);
    void readStudents(const tinyxml2::XMLElement* room, const std::string& path);
    void readTutorials(const tinyxml2::XMLElement* room, const std::string& path);
    void seatStudent(const std::string& name, int x, int y);
    void readSpawns();
    void readBalancing();
};
