/*
 * Turns a test's description of a room and its zombie kinds into the XML the game loads, then
 * plays it. The builders return plain strings that nest inside one another, and writeStage puts
 * them into the files. playStage does so before the launch, then enters with a default RestoreInfo
 * and waits out the intro. The remaining methods read the running game, partly through the global
 * list Zonbie::zonbies.
 */
#include "battle_scene/stage_fixture.h"

#include <sstream>

#include "battle/room.h"
#include "battle/student.h"
#include "battle/zonbie.h"

namespace velmora_test {

namespace {

// The value goes in unescaped so that one element can carry others; plain text must hold no angle
// bracket or ampersand.
std::string element(const char* tag, const std::string& value) {
    return std::string("<") + tag + ">" + value + "</" + tag + ">";
}

template <typename T>
std::string number(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string kindXml(const TestKind& kind) {
    return "<kind>" + element("image_name", kind.image) + element("name", kind.name) +
           element("hp", number(kind.hp)) + element("speed", number(kind.speed)) + element("attack", "1") +
           element("attack_interval", "100") + element("attack_range", "60") + element("attack_damage", "1") +
           element("is_blind_immune", "0") + element("is_slow_immune", "0") + element("is_dot_immune", "0") +
           element("is_stun_immune", "0") + element("cost", number(kind.cost)) +
           element("reach_damage", number(kind.reachDamage)) + "</kind>";
}

std::string roomBody(const TestRoom& room) {
    std::string students;
    for (const TestSeat& seat : room.guests) {
        students += "<student>" + element("name", seat.name) +
                    element("position", number(seat.x) + "," + number(seat.y)) + "</student>";
    }
    // The path comes down the right-hand column and along the front row to the class representative.
    return element("room_number", number(room.number)) + element("teacher_name", "ishida") +
           element("balancing", element("zombies_cost_multiplier", number(room.costMultiplier))) +
           element("cost", number(room.cost)) + element("targets", "<t>5,0</t>") +
           element("students", students);
}

// An empty wave still yields its own element, so wave numbers match the positions in room.waves.
std::string wavesXml(const TestRoom& room) {
    std::string waves;
    for (const std::vector<TestSpawn>& wave : room.waves) {
        std::string spawns;
        for (const TestSpawn& spawn : wave) {
            spawns += "<zonbie>" + element("name", spawn.kind) + element("time", number(spawn.time)) +
                      element("interval", "0") + element("repeat", "1") + "</zonbie>";
        }
        waves += element("wave", spawns);
    }
    return waves;
}

}  // namespace

TestKind walker(const std::string& name) {
    TestKind kind;
    kind.name = name;
    return kind;
}

TestKind runner(const std::string& name, int reachDamage) {
    TestKind kind;
    kind.name = name;
    kind.speed = 20.f;
    // 20 points per 1/60 s make 1200 points a second, against 36 for a walker at 0.6.
    kind.reachDamage = reachDamage;
    return kind;
}

void StageTest::writeStage(const TestRoom& stage, const std::vector<TestKind>& kinds) const {
    writeRoom(stage.id, roomBody(stage), wavesXml(stage));
    std::string kindsXml;
    for (const TestKind& kind : kinds) kindsXml += kindXml(kind);
    writeFile("parameters/ZombieParameters.xml", element("zombies", kindsXml));
}

bool StageTest::playStage(const TestRoom& stage, const std::vector<TestKind>& kinds,
                          const std::function<void()>& beforeEntering) {
    // The files must be there before the launch. beforeEntering needs the launched game but a
    // stage not yet entered, for instance to read the stamina before it is charged.
    writeStage(stage, kinds);
    if (!app->launch()) return false;
    if (beforeEntering) beforeEntering();
    return enterStage(stage.id, RestoreInfo()) && runUntilStarted();
}

bool StageTest::runUntilZombiesGone(double maxSeconds) {
    // The list is also empty before the first spawn, so waiting for emptiness alone would succeed
    // at once. Both waits get the full limit, so the call may take twice maxSeconds.
    return app->runUntil([] { return !Zonbie::zonbies.empty(); }, maxSeconds) &&
           app->runUntil([] { return Zonbie::zonbies.empty(); }, maxSeconds);
}

Room* StageTest::room() const {
    return game() ? game()->getRoom() : nullptr;
}

int StageTest::lives() const {
    // Needs a running game: room() is null without one.
    return room()->lives.asInt();
}

size_t StageTest::zombieCount() const {
    return Zonbie::zonbies.size();
}

}  // namespace velmora_test
