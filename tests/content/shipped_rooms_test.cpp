// The campaign's rooms as the build ships them: every stage keeps the rules its path, seats, tutorials,
// waves and balance must obey for the battle to play it (CAMPAIGN.md, "Room rules"), and every stage
// builds through the game's own reading without a logged fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/obstacle.h"
#include "battle/room.h"
#include "battle/student.h"
#include "battle/teacher.h"
#include "content/rules_file.h"
#include "data/game_control.h"
#include "services/engine/core/ref.h"
#include "support/log_capture.h"
#include "support/sprite_assets_test.h"

using tinyxml2::XMLElement;

namespace {

// Holds every shipped stage to the campaign's rules, first in the XML and then in the built room.
// Campaign opens the three rule files once and finds a stage's element in each by its course id.
// The ShippedRoom cases read those elements for one stage at a time, ShippedRoomBuild creates the
// same stage through Room and searches the log for faults, and one plain test compares the stages
// with each other. Both parameterised suites take the stage number, 1 to 25, as their parameter.
constexpr int kStages = 25;
constexpr int kMaxStudents = 8;
constexpr int kMaxRepeat = 1000;
constexpr int kLastTutorialStage = 3;
constexpr int kFirstBossStage = 12;

// The position each guest must have, as the two numbers of the room's position list. The table is
// a function-local static returned by reference, so an iterator from one call can be compared with
// end() from another.
const std::map<std::string, std::pair<int, int>>& seats() {
    static const std::map<std::string, std::pair<int, int>> table = {
        {"umehara", {1, 3}}, {"tennis", {1, 1}},   {"hara", {2, 2}},  {"cute", {0, 4}},
        {"yanki", {3, 0}},   {"tsundere", {3, 3}}, {"suibu", {3, 1}}, {"miriota", {4, 0}}};
    return table;
}

// A lower bound, not an exact stage: hara may sit in stage 4 or any later one, but not in stage 3.
// It needs the same names as seats(), because a guest found there is looked up here with at(),
// which throws on an unknown name.
const std::map<std::string, int>& joinStages() {
    static const std::map<std::string, int> table = {{"umehara", 1}, {"tennis", 1},  {"hara", 4},
                                                     {"cute", 6},    {"yanki", 8},   {"tsundere", 11},
                                                     {"suibu", 14},  {"miriota", 17}};
    return table;
}

// These may not be placed at wave 0, whatever their time.
const std::set<std::string> kGuidedTutorials = {"tutorial_override", "tutorial_item_flame",
                                                "tutorial_skills"};
// These may be placed at wave 0, but only with a time above 0.
const std::set<std::string> kLockTutorials = {"tutorial_lock_activation", "tutorial_lock_selection",
                                              "tutorial_lock_ascension", "tutorial_lock_items",
                                              "tutorial_lock_skills"};

// A corner of the path, both coordinates from 0 to 5.
struct Point {
    int x;
    int y;
};

// A null element and an element without text both give an empty string, so callers can pass the
// result of FirstChildElement straight in and let the check on the text fail.
std::string text(const XMLElement* element) {
    const char* value = element ? element->GetText() : nullptr;
    return value ? value : "";
}

// The three files, opened once for all the stages.
struct Campaign {
    // The documents belong to the one static Campaign, so the element pointers taken from them
    // stay valid from case to case.
    std::unique_ptr<content_test::RulesFile> rooms = content_test::openRulesFile("Rooms.xml");
    std::unique_ptr<content_test::RulesFile> spawns = content_test::openRulesFile("Spawns.xml");
    std::unique_ptr<content_test::RulesFile> balancing = content_test::openRulesFile("Balancing.xml");

    // The files are opened at the first call, which in practice is the first SetUp, and reused by
    // the later stages.
    static const Campaign& get() {
        static const Campaign campaign;
        return campaign;
    }
    const XMLElement* room(const std::vector<const XMLElement*>& entries, const std::string& id) const {
        for (const XMLElement* entry : entries) {
            // With a second argument, Attribute returns null unless the value matches, so this one
            // call tests that the id exists and that it is the wanted one.
            if (entry->Attribute("id", id.c_str())) return entry;
        }
        return nullptr;
    }
    const XMLElement* roomOf(int stage) const {
        return room(content_test::topLevelElements(rooms->doc), courseId(stage));
    }
    const XMLElement* spawnsOf(int stage) const {
        return room(content_test::topLevelElements(spawns->doc), courseId(stage));
    }
    const XMLElement* balancingOf(int stage) const {
        // Balancing keeps its rooms under a root element, while the rooms of the other two files
        // stand at the top level, hence the different helper.
        return room(content_test::rootEntries(balancing->doc), courseId(stage));
    }
    // Stage 3 gives "3時間目", the id that the XML files and Room::createWithID both use.
    static std::string courseId(int stage) { return std::to_string(stage) + "時間目"; }
};

// A null parent gives an empty list, so a missing element and one without children look the same
// to the caller. A null name makes tinyxml2 accept elements of every name.
std::vector<const XMLElement*> children(const XMLElement* parent, const char* name = nullptr) {
    std::vector<const XMLElement*> out;
    for (const XMLElement* e = parent ? parent->FirstChildElement(name) : nullptr; e;
         e = e->NextSiblingElement(name)) {
        out.push_back(e);
    }
    return out;
}

int waveCount(int stage) {
    return static_cast<int>(children(Campaign::get().spawnsOf(stage)).size());
}

// Every unit a stage sends, by kind.
std::map<std::string, int> unitsOf(int stage) {
    std::map<std::string, int> units;
    for (const XMLElement* wave : children(Campaign::get().spawnsOf(stage))) {
        for (const XMLElement* rule : children(wave)) {
            // Rules of the same kind add up over all the waves: repeats of 5 and 8 make 13. An
            // unreadable repeat adds 0 but still enters the kind in the map.
            units[text(rule->FirstChildElement("name"))] +=
                content_test::parseInt(text(rule->FirstChildElement("repeat"))).value_or(0);
        }
    }
    return units;
}

// GoogleTest accepts only ASCII letters, digits and underscores in these names, so the course id
// with its Japanese text could not serve. Stage 3 becomes stage_3.
std::string stageName(const ::testing::TestParamInfo<int>& param) {
    return "stage_" + std::to_string(param.param);
}

// Finds the stage's room before each case. A fatal failure in SetUp keeps the case body from
// running, so the cases can use room_ without testing it for null.
class ShippedRoom : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        const Campaign& campaign = Campaign::get();
        ASSERT_TRUE(campaign.rooms->problem.empty()) << campaign.rooms->problem;
        ASSERT_TRUE(campaign.spawns->problem.empty()) << campaign.spawns->problem;
        ASSERT_TRUE(campaign.balancing->problem.empty()) << campaign.balancing->problem;
        stage_ = GetParam();
        room_ = campaign.roomOf(stage_);
        ASSERT_NE(room_, nullptr) << "Rooms.xml has no top-level room " << Campaign::courseId(stage_);
    }

    int stage_ = 0;
    const XMLElement* room_ = nullptr;
};

TEST_P(ShippedRoom, NumbersItselfAndNamesATeacherUnlikeAnyZombie) {
    // parseInt gives an optional, and an empty one equals no number, so an unreadable room_number
    // fails here too.
    EXPECT_EQ(content_test::parseInt(text(room_->FirstChildElement("room_number"))), stage_);
    const std::string teacher = text(room_->FirstChildElement("teacher_name"));
    EXPECT_FALSE(teacher.empty());
    EXPECT_FALSE(content_test::isZombieKind(teacher)) << teacher;
    EXPECT_TRUE(content_test::parseInt(text(room_->FirstChildElement("cost"))).has_value());
    EXPECT_TRUE(content_test::parseFloat(
                    text(room_->FirstChildElement("balancing")->FirstChildElement("zombies_cost_multiplier")))
                    .has_value());
}

// Rebuilds the whole path as a list of points: the entry at 5,5, then the targets in file order,
// then an end worked out from the last target. Each neighbouring pair is then checked as one
// segment.
TEST_P(ShippedRoom, PathRunsAlongTheLinesFromTheEntryToAnEndBesideTheRepresentative) {
    std::vector<Point> points = {{5, 5}};
    for (const XMLElement* target : children(room_->FirstChildElement("targets"))) {
        const std::string corner = text(target);
        // The length is tested first, so the three characters can be indexed. Text such as "3,1"
        // passes, while "3, 1" or "6,1" stops the case before the digits are turned into numbers.
        ASSERT_TRUE(corner.size() == 3 && corner[0] >= '0' && corner[0] <= '5' && corner[1] == ',' &&
                    corner[2] >= '0' && corner[2] <= '5')
            << "target '" << corner << "' is not two digits from 0 to 5";
        points.push_back({corner[0] - '0', corner[2] - '0'});
    }
    // The entry is already in the list, so two points mean at least one target, which points[1]
    // below relies on.
    ASSERT_GE(points.size(), 2u) << "no targets";
    EXPECT_TRUE(points[1].x == 5 || points[1].y == 5) << "the first target leaves the entry diagonally";
    const Point last = points.back();
    EXPECT_TRUE(last.x <= 1 || last.y <= 1) << "the last target is off columns and rows 0 and 1";
    // The end follows from the last target. From 3,1 the path ends at 0,1; from 1,4 at 1,0; from
    // 0,4, already on the edge, at 0,0. Row 1 is tested before column 1, so 1,1 ends at 0,1.
    const Point end = (last.x != 0 && last.y != 0) ? (last.y == 1   ? Point{0, 1}
                                                      : last.x == 1 ? Point{1, 0}
                                                                    : Point{0, 0})
                                                   : Point{0, 0};
    points.push_back(end);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Point a = points[i];
        const Point b = points[i + 1];
        // Exactly one coordinate has to stay the same. From 5,5 to 5,2 passes; from 5,5 to 3,2
        // fails because neither is kept, and a repeated point fails because both are. A last
        // target of 0,0 is caught this way, since the end is 0,0 as well.
        EXPECT_TRUE((a.x == b.x) != (a.y == b.y))
            << "segment " << i << " (" << a.x << "," << a.y << ")->(" << b.x << "," << b.y
            << ") does not run along exactly one axis";
    }
}

TEST_P(ShippedRoom, SeatsEachGuestOnTheirOwnSeatFromTheStageTheyJoin) {
    std::vector<std::string> names;
    for (const XMLElement* student : children(room_->FirstChildElement("students"))) {
        EXPECT_STREQ(student->Name(), "student");
        const std::string name = text(student->FirstChildElement("name"));
        names.push_back(name);
        const auto seat = seats().find(name);
        // Fatal because the seat is dereferenced below, and because the later lookup of the join
        // stage throws for a name outside the table.
        ASSERT_NE(seat, seats().end()) << "'" << name << "' is no guest of the classroom";
        const auto position = content_test::parseIntList(text(student->FirstChildElement("position")));
        ASSERT_TRUE(position && position->size() == 2) << name;
        EXPECT_EQ((*position)[0], seat->second.first) << name;
        EXPECT_EQ((*position)[1], seat->second.second) << name;
        EXPECT_GE(stage_, joinStages().at(name)) << name << " before the stage they join";
    }
    EXPECT_GE(names.size(), 1u) << "no guest: the intro never hands over to the first wave";
    EXPECT_LE(names.size(), static_cast<size_t>(kMaxStudents));
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
        << "a guest listed twice";
    // In stage 1 the order of the list counts too: umehara comes first and tennis second. The size
    // is asserted first so that both indexes exist.
    if (stage_ == 1) {
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(names[0], "umehara");
        EXPECT_EQ(names[1], "tennis");
    }
}

TEST_P(ShippedRoom, TutorialsComeOnlyEarlyAndAtWavesTheyCanRunAt) {
    const std::vector<const XMLElement*> tutorials = children(room_, "tutorial");
    if (stage_ > kLastTutorialStage) {
        EXPECT_TRUE(tutorials.empty()) << "tutorials replay on every replay";
    }
    // Each name is followed by a space, the last one included, which the search for tennis below
    // depends on.
    const std::string students = [this] {
        std::string all;
        for (const XMLElement* s : children(room_->FirstChildElement("students")))
            all += text(s->FirstChildElement("name")) + " ";
        return all;
    }();
    for (const XMLElement* tutorial : tutorials) {
        const std::string id = text(tutorial->FirstChildElement("id"));
        const auto wave = content_test::parseInt(text(tutorial->FirstChildElement("wave")));
        const auto time = content_test::parseFloat(text(tutorial->FirstChildElement("time")));
        // This tests that both values could be read, not that they differ from zero, so wave 0 and
        // time 0 get past it and are judged below.
        ASSERT_TRUE(wave && time) << id;
        // Waves count from 1 and 0 means before the first, so in a stage of five waves the highest
        // allowed value is 5.
        EXPECT_LE(*wave, waveCount(stage_)) << id << " at a wave the room does not have";
        if (kGuidedTutorials.count(id)) {
            EXPECT_GE(*wave, 1) << id << " before the first wave deadlocks";
        } else {
            ASSERT_TRUE(kLockTutorials.count(id)) << "unknown tutorial '" << id << "'";
            // At wave 0 a time of 0.5 passes and 0 fails; from wave 1 on the time is free.
            EXPECT_TRUE(*wave >= 1 || *time > 0) << id << " at wave 0, time 0 misses the empty seats";
        }
        if (id == "tutorial_skills") {
            // The trailing space ties the match to the end of a name, so one that merely begins
            // with tennis does not count.
            EXPECT_NE(students.find("tennis "), std::string::npos) << "the skill tutorial needs tennis";
        }
    }
}

// Walks the spawns first and the balances second. They are separate files matched only by wave
// order, so a wave added to or removed from one needs the same change in the other.
TEST_P(ShippedRoom, SendsKnownKindsInWavesThatEachHaveTheirBalance) {
    const XMLElement* spawns = Campaign::get().spawnsOf(stage_);
    ASSERT_NE(spawns, nullptr) << "Spawns.xml has no top-level room";
    const XMLElement* balancing = Campaign::get().balancingOf(stage_);
    ASSERT_NE(balancing, nullptr) << "Balancing.xml has no room under its root";
    const std::vector<const XMLElement*> waves = children(spawns);
    ASSERT_FALSE(waves.empty());
    for (size_t w = 0; w < waves.size(); ++w) {
        const std::vector<const XMLElement*> rules = children(waves[w]);
        EXPECT_FALSE(rules.empty()) << "wave " << w + 1 << " is empty";
        for (const XMLElement* rule : rules) {
            EXPECT_STREQ(rule->Name(), "zonbie");
            const std::string kind = text(rule->FirstChildElement("name"));
            EXPECT_TRUE(content_test::isZombieKind(kind))
                << "wave " << w + 1 << ": unknown kind '" << kind << "'";
            // rfind with start 0 can match only at the beginning, so this is a prefix test that
            // covers all the mini bosses.
            if (kind.rfind("mini_boss_", 0) == 0) {
                EXPECT_GE(stage_, kFirstBossStage) << kind;
            }
            EXPECT_TRUE(content_test::parseFloat(text(rule->FirstChildElement("time"))).has_value());
            EXPECT_TRUE(content_test::parseFloat(text(rule->FirstChildElement("interval"))).has_value());
            const auto repeat = content_test::parseInt(text(rule->FirstChildElement("repeat")));
            // The optional is tested before it is dereferenced, so a missing repeat fails the
            // check instead of being read.
            EXPECT_TRUE(repeat && *repeat >= 1 && *repeat <= kMaxRepeat) << "wave " << w + 1 << " " << kind;
        }
    }
    const std::vector<const XMLElement*> balances = children(balancing);
    // Once the counts agree, index w stands for the same wave in both lists.
    ASSERT_EQ(balances.size(), waves.size()) << "one balance per wave";
    for (size_t w = 0; w < balances.size(); ++w) {
        // The number has to match the place in the file, counted from 1: the third balance carries
        // num 3. Swapped or repeated entries fail here even when the count is right.
        EXPECT_EQ(content_test::parseInt(balances[w]->Attribute("num") ? balances[w]->Attribute("num") : ""),
                  static_cast<int>(w + 1));
        const XMLElement* base = balances[w]->FirstChildElement("base");
        ASSERT_NE(base, nullptr) << "wave " << w + 1 << " has no base";
        const auto attack = content_test::parseFloat(text(base->FirstChildElement("attack")));
        const auto defense = content_test::parseFloat(text(base->FirstChildElement("defense")));
        // Zero is refused along with negative and unreadable values.
        EXPECT_TRUE(attack && *attack > 0) << "wave " << w + 1;
        EXPECT_TRUE(defense && *defense > 0) << "wave " << w + 1;
        // A misspelt kind would not fail the game: its zombies would silently play at the wave's base.
        for (const XMLElement* zombie : children(balances[w], "zombie")) {
            const char* name = zombie->Attribute("name");
            const std::string kind = name ? name : "";
            EXPECT_TRUE(content_test::isZombieKind(kind))
                << "wave " << w + 1 << ": balance for unknown kind '" << kind << "'";
            // An entry for one kind must give both values; with attack alone it fails on defense.
            const auto kindAttack = content_test::parseFloat(text(zombie->FirstChildElement("attack")));
            const auto kindDefense = content_test::parseFloat(text(zombie->FirstChildElement("defense")));
            EXPECT_TRUE(kindAttack && *kindAttack > 0) << "wave " << w + 1 << " " << kind;
            EXPECT_TRUE(kindDefense && *kindDefense > 0) << "wave " << w + 1 << " " << kind;
        }
    }
}

// The end of Range is not included, so the + 1 is what brings in stage 25.
INSTANTIATE_TEST_SUITE_P(Campaign, ShippedRoom, ::testing::Range(1, kStages + 1), stageName);

// Totals may stay level but not drop: 40 units after 40 passes, 39 after 40 fails. Changing the
// repeats of one stage can therefore fail this test at that stage or at the next.
TEST(ShippedRooms, SendEveryKindAndMoreUnitsStageByStage) {
    std::set<std::string> sent;
    int previousUnits = 0;
    for (int stage = 1; stage <= kStages; ++stage) {
        int units = 0;
        for (const auto& [kind, count] : unitsOf(stage)) {
            sent.insert(kind);
            units += count;
        }
        EXPECT_GE(units, previousUnits) << "stage " << stage << " sends fewer units than the one before";
        previousUnits = units;
    }
    for (const std::string kind :
         {"normal", "runner", "football", "kagaku", "kendo", "ouendan", "mini_boss_1", "mini_boss_2",
          "mini_boss_3", "mini_boss_4", "mini_boss_5", "mini_boss_6"}) {
        EXPECT_TRUE(sent.count(kind)) << "no stage sends '" << kind << "'";
    }
}

// Each stage read through the game's own room, over the shipped sheets, with its obstacles and teacher.
class ShippedRoomBuild : public velmora_test::SpriteAssetsTest, public ::testing::WithParamInterface<int> {
  protected:
    // The base fixture comes first, then the sprite sheets, then the game's parameters, since the
    // case builds its room from all of them.
    void SetUp() override {
        SpriteAssetsTest::SetUp();
        for (const char* sheet :
             {"spritemaps/OthersSpriteMap-0001.plist", "spritemaps/TeachersSpriteMap-0001.plist",
              "spritemaps/StudentsSpriteMap-0001.plist", "spritemaps/StudentsSpriteMap-0002.plist"})
            ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
        // The students the room seats read their records, as the loading of the game's data leaves them.
        GameControl::getInstance()->loadParameters();
        // Seeding with the stage number makes draws from the drand48 family repeat on every run,
        // so a failing stage fails the same way again.
        srand48(GetParam());
    }
    // Both lists are static and outlive the case. Left filled, they would let the counts checked
    // for the next stage include this stage's students and obstacles.
    void TearDown() override {
        Student::students.clear();
        Obstacle::obstacles.clear();
        SpriteAssetsTest::TearDown();
    }
};

TEST_P(ShippedRoomBuild, BuildsWithItsObstaclesAndTeacherWithoutALoggedFault) {
    // Capturing starts before the room is created, so that what is logged while it is read is
    // included.
    velmora_test::LogCapture log;
    engine::RefPtr<Room> room = Room::createWithID(Campaign::courseId(GetParam()));
    ASSERT_TRUE(room);
    // The obstacles are taken from the shared static list, not from the room, so this has to
    // follow createWithID.
    for (const auto& obstacle : Obstacle::obstacles) scene_->addChild(obstacle.get());
    Teacher* teacher = Teacher::createWithName(room->teacherName, engine::Vec2(320, 1011), 150);
    ASSERT_NE(teacher, nullptr) << room->teacherName;
    scene_->addChild(teacher);
    // Sixty steps of 1/60 advance the teacher's animation by one second, so faults logged after
    // creation are caught as well.
    for (int i = 0; i < 60; ++i) {
        step();
        teacher->updateAnimation(1.f / 60);
    }
    EXPECT_EQ(room->roomNumber, GetParam());
    EXPECT_FALSE(Obstacle::obstacles.empty());
    EXPECT_EQ(room->waves.size(), room->waveBalances.size());
    EXPECT_GE(Student::students.size(), 3u) << "the protagonist, the representative and a guest";
    // Other log lines are allowed; only those containing one of these markers fail. A part of the
    // game that logs under a new prefix has to be added to the list to be noticed.
    for (const std::string& line : log.lines) {
        for (const char* fault : {"Room:", "GameControl:", "parse error", "Sprite:", "Teacher:", "Obstacle:"})
            EXPECT_EQ(line.find(fault), std::string::npos) << line;
    }
}

// The prefix Campaign can be used twice because the full test name also contains the suite's name.
INSTANTIATE_TEST_SUITE_P(Campaign, ShippedRoomBuild, ::testing::Range(1, kStages + 1), stageName);

}  // namespace
