#pragma once
// Stages made for a test: one room (its guests, starting cost, reward multiplier and waves) and the zombie
// kinds its waves call, written over the shipped rules, then played through the hub and the intro.
//
// The test kinds are drawn with the pictures of existing kinds and hit softly, so that only what a case
// sets up changes the lives, the cost and the students' health: a walker is slow and all but unkillable, a
// runner walks the whole path in about a second.

#include <functional>
#include <string>
#include <vector>

#include "battle_scene/battle_scene_fixture.h"
#include "battle_scene/stage_views.h"
#include "services/engine/scene/scene.h"

class Room;
class Student;

namespace velmora_test {

struct TestKind {
    std::string name;
    std::string image = "normal";
    int hp = 1000000;
    float speed = 0.6f;  // points per 1/60 s
    int cost = 10;
    int reachDamage = 1;
};

TestKind walker(const std::string& name);
TestKind runner(const std::string& name, int reachDamage = 1);

struct TestSpawn {
    std::string kind;
    float time = 0.f;
};

struct TestSeat {
    std::string name;
    int x = 0;
    int y = 0;
};

struct TestRoom {
    // A shipped id, so the stamina table and the stage rewards know the room.
    std::string id = "5時間目";
    int number = 5;
    int cost = 100;
    float costMultiplier = 1.f;
    std::vector<TestSeat> guests;
    std::vector<std::vector<TestSpawn>> waves;
};

class StageTest : public BattleSceneTest {
  protected:
    // Writes the room as the only room and `kinds` as the only zombie kinds.
    void writeStage(const TestRoom& room, const std::vector<TestKind>& kinds) const;
    // Writes the stage, launches, runs `beforeEntering` (the player's data and settings), enters the stage
    // afresh and plays the intro until the battle runs.
    bool playStage(const TestRoom& room, const std::vector<TestKind>& kinds,
                   const std::function<void()>& beforeEntering = nullptr);
    // Frames until every zombie spawned so far is gone (at least one having come).
    bool runUntilZombiesGone(double maxSeconds = 10.0);

    Room* room() const;
    int lives() const;
    size_t zombieCount() const;
};

}  // namespace velmora_test
