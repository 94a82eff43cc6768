/*
 * Fills a room from three parameter files, looked up by the room's id, and puts its students and
 * obstacles into the battle as it goes. Creation runs initWithID, which reads the room itself,
 * seats the fixed students, then reads the waves and their balance. Each reader gives up quietly
 * or with a log line when its file or room is missing, so the rest still loads. Waves and balances
 * are matched purely by their position in the two lists.
 */
#include "battle/room.h"

#include <tinyxml2.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <new>

#include "battle/obstacle.h"
#include "battle/obstacle_layout.h"
#include "battle/room_document.h"
#include "battle/room_path.h"
#include "battle/room_waves.h"
#include "battle/student.h"
#include "data/rules_file.h"
#include "services/engine/core/log.h"

namespace {

constexpr const char* kRoomsFile = "parameters/Rooms.xml";
constexpr const char* kSpawnsFile = "parameters/Spawns.xml";
constexpr const char* kBalancingFile = "parameters/Balancing.xml";
constexpr int kMaxLives = 10;
constexpr int kSeatsPerSide = 5;
// Any whole number, so that a seat outside the grid is told apart from a number clamped onto it.
constexpr IntRange kAnyInteger{INT_MIN, INT_MAX};

struct FixedStudent {
    const char* name;
    int x;
    int y;
};
const FixedStudent kFixedStudents[] = {{"shujinkou", 1, 0}, {"nakamura", 0, 0}};

bool onGrid(int value) {
    return value >= 0 && value < kSeatsPerSide;
}

}  // namespace

Room* Room::createWithID(const std::string& id) {
    Room* room = new (std::nothrow) Room();
    if (!room) return nullptr;
    // Set before the files are read, since readRoom replaces it only when the room has a balancing
    // entry with a multiplier.
    room->costRewardMultiplier = 1.f;
    room->initWithID(id);
    room->autorelease();
    return room;
}

bool Room::initWithID(const std::string& roomId) {
    engine::log("Initializing room with ID: %s...", roomId.c_str());
    // The readers below find their elements by this id, so it has to be set first.
    id = roomId;
    readRoom();
    // The room's own students are seated before these two. If the file already put someone on (1,
    // 0) or (0, 0), that student keeps the seat and the fixed one is refused with a log line.
    for (const FixedStudent& fixed : kFixedStudents) seatStudent(fixed.name, fixed.x, fixed.y);
    readSpawns();
    readBalancing();
    maxLives = kMaxLives;
    lives = maxLives.asInt();
    return true;
}

void Room::readRoom() {
    tinyxml2::XMLDocument document;
    if (!readRoomDocument(kRoomsFile, document)) return;
    // The element belongs to the document, so all reading from it has to happen before this method
    // returns. When it is missing, the path stays empty and no obstacles are laid.
    const tinyxml2::XMLElement* room = findRoomElement(document.FirstChildElement(), id);
    if (!room) {
        engine::log("Room: '%s' has no room '%s'.", kRoomsFile, id.c_str());
        return;
    }
    const RulesEntry entry(room, kRoomsFile);
    roomNumber = entry.integer("room_number", kCountRange);
    teacherName = entry.text("teacher_name");
    if (entry.has("balancing") && entry.child("balancing").has("zombies_cost_multiplier")) {
        costRewardMultiplier = entry.child("balancing").real("zombies_cost_multiplier", kFactorRange);
    }
    cost = entry.integer("cost", kScaledCountRange);
    readPath(room, kRoomsFile);
    // Needs the path read just above. The points are passed by value, so the ends that the layout
    // adds do not end up in pathPoints.
    createObstacles(pathPoints);
    readStudents(room, kRoomsFile);
    readTutorials(room, kRoomsFile);
}

void Room::readPath(const tinyxml2::XMLElement* room, const std::string& path) {
    pathPoints = buildPath(readRoomCorners(room, path));
}

void Room::readStudents(const tinyxml2::XMLElement* room, const std::string& path) {
    const tinyxml2::XMLElement* list = room->FirstChildElement("students");
    // The tag is checked for the first student alone; every element after it is read as a student
    // too, unlike in readTutorials, which filters each step by tag.
    for (const tinyxml2::XMLElement* item = list ? list->FirstChildElement("student") : nullptr; item;
         item = item->NextSiblingElement()) {
        const RulesEntry entry(item, path);
        const std::string name = entry.text("name");
        std::vector<int> seat;
        entry.ints("position", seat, kAnyInteger);
        // The size is tested first, so a missing or short position is never indexed. "4,0" passes,
        // while "5,0" is logged and skipped and the loop goes on to the next student; numbers
        // after the second are ignored.
        if (seat.size() < 2 || !onGrid(seat[0]) || !onGrid(seat[1])) {
            engine::log(
                "Room: student '%s' of room '%s' in '%s' has no seat \"x,y\" from 0 to 4 ('%s'); not placed.",
                name.c_str(), id.c_str(), path.c_str(), entry.optionalText("position").c_str());
            continue;
        }
        seatStudent(name, seat[0], seat[1]);
    }
}

void Room::seatStudent(const std::string& name, int x, int y) {
    // The student joins the battle's list itself; only a seat already taken refuses it.
    if (!Student::createWithName(name, engine::Vec2(static_cast<float>(x), static_cast<float>(y)), true, 0)) {
        engine::log("Room: seat (%d, %d) of room '%s' is already taken; '%s' is not placed.", x, y,
                    id.c_str(), name.c_str());
    }
}

void Room::readTutorials(const tinyxml2::XMLElement* room, const std::string& path) {
    for (const tinyxml2::XMLElement* item = room->FirstChildElement("tutorial"); item;
         item = item->NextSiblingElement("tutorial")) {
        const RulesEntry entry(item, path);
        Tutorial tutorial{entry.text("id"), 0.f};
        const int wave = entry.integer("wave", kCountRange);
        tutorial.time = entry.real("time", kWaveSecondsRange);
        // Indexing the map creates the wave's list on first use, so several tutorials for one wave
        // gather there in file order.
        tutorials[wave].push_back(tutorial);
    }
}

void Room::readSpawns() {
    tinyxml2::XMLDocument document;
    if (!readRoomDocument(kSpawnsFile, document)) return;
    const tinyxml2::XMLElement* room = findRoomElement(document.FirstChildElement(), id);
    if (!room) return;
    // Each child element becomes one wave, whatever its tag, so the order in the file sets the
    // index: the first is wave 0.
    for (const tinyxml2::XMLElement* wave = room->FirstChildElement(); wave;
         wave = wave->NextSiblingElement()) {
        waves.push_back(readWave(wave, kSpawnsFile));
    }
}

void Room::readBalancing() {
    tinyxml2::XMLDocument document;
    if (!readRoomDocument(kBalancingFile, document)) return;
    engine::log("Parsing balancing file...");
    const tinyxml2::XMLElement* root = document.RootElement();
    // The search starts one level down here, at the children of the root, whereas the other two
    // files start at the top-level element. The root is tested because a document without elements
    // has none.
    const tinyxml2::XMLElement* room = findRoomElement(root ? root->FirstChildElement() : nullptr, id);
    if (!room) return;
    for (const tinyxml2::XMLElement* wave = room->FirstChildElement(); wave;
         wave = wave->NextSiblingElement()) {
        // Must stay in the same order as the waves in the spawns file, since getZombieBalancing
        // picks a balance by wave index.
        waveBalances.push_back(readWaveBalance(wave, id, kBalancingFile));
    }
}

void Room::createObstacles(std::vector<engine::Vec2> points) {
    engine::log("Creating room obstacles...");
    const ObstacleLayout layout = layOutObstacles(std::move(points));
    engine::log("Obstacles array contains %lu elements.",
                static_cast<unsigned long>(layout.obstacles.size()));
    engine::log("Path obstacles array contains %lu elements.",
                static_cast<unsigned long>(layout.crossings.size()));
    for (const ObstaclePosition& position : layout.obstacles) {
        // Drawn before the crossing test on purpose: ten places of which four are crossed take ten
        // draws and give six objects. Moving the draw inside the test would shift every later
        // number from the stream.
        const char* objectName = lrand48() % 2 == 1 ? "bag_blue" : "bag_sport";
        // The returned pointer can be dropped, because a successful obstacle has already put a
        // reference to itself in Obstacle::obstacles.
        if (!layout.isCrossing(position)) Obstacle::create(objectName, position);
    }
}

std::pair<float, float> Room::getZombieBalancing(int waveIndex, const std::string& kind) const {
    // With three balances, indexes 0 to 2 are valid; index 3 falls back to the neutral factors and
    // is logged as wave 4, counted from 1.
    if (waveIndex < 0 || static_cast<size_t>(waveIndex) >= waveBalances.size()) {
        engine::log("Room: room '%s' has no balance for wave %d; using attack 1 and defense 1.", id.c_str(),
                    waveIndex + 1);
        const WaveBalance neutral;
        return {neutral.attack, neutral.defense};
    }
    const ZombieBalance balance = waveBalances[static_cast<size_t>(waveIndex)].forKind(kind);
    return {balance.attack, balance.defense};
}
