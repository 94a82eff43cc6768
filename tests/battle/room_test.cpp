// A room's own values from Rooms.xml: which element is the room, its numbers, the students it seats,
// its tutorials, and what a missing or unreadable file leaves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/room_fixture.h"
#include "battle/student.h"
#include "support/case_name.h"

namespace {

using RoomFile = velmora_test::RoomFilesTest;

// A usable set of room values without students or tutorials, so that a test can append its own
// elements behind it.
const char* const kValues =
    "<room_number>7</room_number><teacher_name>mori</teacher_name>"
    "<balancing><zombies_cost_multiplier>1.5</zombies_cost_multiplier></balancing><cost>180</cost>"
    "<targets><t>5,1</t></targets>";

// The students the room seated, as the battle's list holds them.
std::vector<std::string> seated() {
    // Gives each student as name@column,row in list order, so one comparison checks who is seated,
    // where, and in which order.
    std::vector<std::string> out;
    for (const Student* s : Student::students) {
        out.push_back(s->getName() + "@" + std::to_string(static_cast<int>(s->getCell().x)) + "," +
                      std::to_string(static_cast<int>(s->getCell().y)));
    }
    return out;
}

TEST_F(RoomFile, ReadsItsValuesAndStartsWithTenLives) {
    writeTestRoom(kValues);
    const Room& room = build();
    EXPECT_TRUE(log_.has("Initializing room with ID: test..."));
    EXPECT_EQ(room.id, "test");
    EXPECT_EQ(room.roomNumber, 7);
    EXPECT_EQ(room.teacherName, "mori");
    // 1.5 has an exact float value, so the parsed number can be compared directly.
    EXPECT_EQ(room.costRewardMultiplier, 1.5f);
    EXPECT_EQ(room.cost.asInt(), 180);
    // The XML has no element for lives; both numbers come from the room itself.
    EXPECT_EQ(room.lives.asInt(), 10);
    EXPECT_EQ(room.maxLives.asInt(), 10);
}

TEST_F(RoomFile, TheFirstTopLevelRoomOfTheIdWinsAndANestedOneIsNeverFound) {
    // The three candidates carry different numbers, so the result tells which was taken: 9 would
    // mean the search went into a nested room, 4 that a later one replaced the first.
    writeRooms(
        "<room id=\"nested\"><room id=\"test\"><room_number>9</room_number></room></room>"
        "<room id=\"test\"><room_number>3</room_number><cost>100</cost></room>"
        "<room id=\"test\"><room_number>4</room_number><cost>200</cost></room>");
    EXPECT_EQ(build().roomNumber, 3);
}

TEST_F(RoomFile, AMissingRoomStillSeatsTheFixedStudentsAndKeepsItsDefaults) {
    // SetUp wrote files that hold just the room "other", so this id is found in none of them.
    const Room& room = build("absent");
    EXPECT_TRUE(log_.has("Room: 'parameters/Rooms.xml' has no room 'absent'."));
    // These two are seated by the room itself, in this order, without any entry in the file.
    EXPECT_EQ(seated(), (std::vector<std::string>{"shujinkou@1,0", "nakamura@0,0"}));
    EXPECT_TRUE(room.pathPoints.empty());
    EXPECT_TRUE(Obstacle::obstacles.empty());
    EXPECT_EQ(room.costRewardMultiplier, 1.f);
    EXPECT_EQ(room.lives.asInt(), 10);
}

TEST_F(RoomFile, FilesThatDoNotParseAreLoggedAndLeaveTheirPartsEmpty) {
    // The closing room tag is left out on purpose, which makes the whole file unreadable,
    // including the cost that comes before the gap.
    writeRooms("<room id=\"test\"><cost>100</cost>");
    writeSpawns("<room id=\"test\"><wave>");
    // A file with no content counts as a parse error as well, not as a balancing without rooms.
    writeBalancing("");
    const Room& room = build();
    EXPECT_TRUE(log_.has("parse error at parameters/Rooms.xml"));
    EXPECT_TRUE(log_.has("parse error at parameters/Spawns.xml"));
    EXPECT_TRUE(log_.has("parse error at parameters/Balancing.xml"));
    // Reading must stop at the parse error; this line is logged once a balancing file has been
    // parsed.
    EXPECT_FALSE(log_.has("Parsing balancing file..."));
    EXPECT_TRUE(room.pathPoints.empty());
    EXPECT_TRUE(room.waves.empty());
    EXPECT_TRUE(room.waveBalances.empty());
    EXPECT_EQ(room.costRewardMultiplier, 1.f);
    EXPECT_EQ(seated().size(), 2u);
    EXPECT_EQ(room.lives.asInt(), 10);
}

TEST_F(RoomFile, OutOfRangeNumbersAreClampedAndLogged) {
    // Three bad values, one of each sort: below the range, not a number, and too big even for a
    // 32-bit integer.
    writeTestRoom(
        "<room_number>-3</room_number><teacher_name>mori</teacher_name>"
        "<balancing><zombies_cost_multiplier>nan</zombies_cost_multiplier></balancing>"
        "<cost>99999999999</cost><targets/>");
    const Room& room = build();
    EXPECT_EQ(room.roomNumber, 0);
    // NaN compares false with every number, so a plain check against a lower and an upper bound
    // would let it through. It has to end up as 0.
    EXPECT_EQ(room.costRewardMultiplier, 0.f);
    // The upper limit is 16777216.
    EXPECT_EQ(room.cost.asInt(), 1 << 24);
    EXPECT_EQ(log_.countContaining("is out of range; using"), 3);
}

TEST_F(RoomFile, SeatsListedStudentsBeforeTheFixedOnesFirstComeFirstSeated) {
    // Reading starts at the first student element and then takes every later sibling, whatever its
    // name. So cute in the note before it is not seated, while tennis in the guest element is.
    writeTestRoom(std::string(kValues) +
                  "<students><note><name>cute</name><position>0,4</position></note>"
                  "<student><name>umehara</name><position>1,3</position></student>"
                  "<guest><name>tennis</name><position>1,1</position></guest>"
                  "<student><name>hara</name><position>1,3</position></student>"
                  "<student><name>yanki</name><position>1,0</position></student></students>");
    build();
    // Listed students go first, so yanki gets (1, 0) and the fixed shujinkou finds that seat
    // taken. The fixed nakamura still gets the free seat (0, 0).
    EXPECT_EQ(seated(), (std::vector<std::string>{"umehara@1,3", "tennis@1,1", "yanki@1,0", "nakamura@0,0"}));
    EXPECT_TRUE(log_.has("Room: seat (1, 3) of room 'test' is already taken; 'hara' is not placed."));
    EXPECT_TRUE(log_.has("Room: seat (1, 0) of room 'test' is already taken; 'shujinkou' is not placed."));
}

// The position is kept as raw text because the cases are about malformed input, and the log is
// expected to repeat it word for word.
struct SeatCase {
    std::string name;
    std::string position;
};

class StudentSeat : public velmora_test::RoomFilesTest, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(StudentSeat, OffTheGridOrIncompleteIsRefused) {
    const SeatCase& c = GetParam();
    // Just the position varies; name and surrounding values are valid, so a refusal can come from
    // nothing else.
    writeTestRoom(std::string(kValues) + "<students><student><name>umehara</name><position>" + c.position +
                  "</position></student></students>");
    build();
    // A refused student is left out altogether, not moved to another seat, and the fixed ones are
    // seated as usual.
    EXPECT_EQ(seated(), (std::vector<std::string>{"shujinkou@1,0", "nakamura@0,0"}));
    EXPECT_TRUE(
        log_.has("Room: student 'umehara' of room 'test' in 'parameters/Rooms.xml' has no seat \"x,y\" "
                 "from 0 to 4 ('" +
                 c.position + "'); not placed."));
}

// Seats run from 0 to 4 on both axes, so 5 is the first column outside. The huge number does not
// fit a 32-bit integer and must be refused rather than wrap round to some valid row.
INSTANTIATE_TEST_SUITE_P(Positions, StudentSeat,
                         ::testing::Values(SeatCase{"one_number", "3"}, SeatCase{"empty", ""},
                                           SeatCase{"column_beyond_the_grid", "5,1"},
                                           SeatCase{"negative_row", "2,-1"},
                                           SeatCase{"huge_number", "2,99999999999"}),
                         velmora_test::caseName<SeatCase>);

TEST_F(RoomFile, TutorialsGoToTheirWavesInDocumentOrder) {
    // The tutorials are spread around the students element and their waves alternate, so they have
    // to be gathered by wave number and not by where they stand.
    writeTestRoom(std::string(kValues) +
                  "<tutorial><id>tutorial_lock_activation</id><wave>0</wave><time>0.5</time></tutorial>"
                  "<tutorial><id>tutorial_override</id><wave>1</wave><time>0</time></tutorial>"
                  "<students/>"
                  "<tutorial><id>tutorial_lock_selection</id><wave>0</wave><time>1</time></tutorial>");
    const Room& room = build();
    // Counts waves, not tutorials: the three entries fall under the keys 0 and 1. The assertion
    // comes first because at() throws for a key that is not there.
    ASSERT_EQ(room.tutorials.size(), 2u);
    const std::vector<Tutorial>& before = room.tutorials.at(0);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0].id, "tutorial_lock_activation");
    EXPECT_EQ(before[0].time, 0.5f);
    EXPECT_EQ(before[1].id, "tutorial_lock_selection");
    ASSERT_EQ(room.tutorials.at(1).size(), 1u);
    EXPECT_EQ(room.tutorials.at(1)[0].id, "tutorial_override");
}

}  // namespace
