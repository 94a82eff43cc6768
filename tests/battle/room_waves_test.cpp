// A room's waves from Spawns.xml and their balance from Balancing.xml: spawn times from the repeat
// rules, merged in time order, and the factors a unit of a kind gets in a wave.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/room_fixture.h"
#include "support/case_name.h"

namespace {

// Builds one spawn rule. The numbers are passed as text so that cases can write values such as
// 1e30 or a negative repeat exactly as a file would hold them. A different element name tests
// which siblings are read as rules.
std::string rule(const std::string& name, const std::string& time, const std::string& interval,
                 const std::string& repeat, const std::string& element = "zonbie") {
    return "<" + element + "><name>" + name + "</name><time>" + time + "</time><interval>" + interval +
           "</interval><repeat>" + repeat + "</repeat></" + element + ">";
}

// One wave's XML and the spawns it must yield, in order. Without a logged line, a case makes no
// claim about the log.
struct SpawnCase {
    std::string name;
    std::string wave;  // the children of the one wave element
    std::vector<std::pair<std::string, float>> spawns;
    std::string logged = {};  // a line the reading must log, if any
};

class WaveSpawns : public velmora_test::RoomFilesTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(WaveSpawns, ComeAtTheirTimesInOrder) {
    const SpawnCase& c = GetParam();
    // The wave element is there even when a case puts no rule in it, so the room must have exactly
    // one wave, possibly empty.
    writeSpawns("<room id=\"test\"><wave>" + c.wave + "</wave></room>");
    const Room& room = build();
    ASSERT_EQ(room.waves.size(), 1u);
    std::vector<std::pair<std::string, float>> spawns;
    // Reduced to pairs of name and time, which can be compared as a whole and are printed when
    // they differ.
    for (const ZonbieSpawn& spawn : room.waves[0]) spawns.emplace_back(spawn.name, spawn.time);
    // The times are multiples of one half, which floats hold exactly, so plain equality works.
    EXPECT_EQ(spawns, c.spawns);
    if (!c.logged.empty()) {
        EXPECT_TRUE(log_.has(c.logged)) << c.logged;
    }
}

// The repeat is the total number of spawns, the first included: time 3, interval 1.5 and repeat 3
// give 3, 4.5 and 6, and a repeat of 0 gives none. Merging goes by time, not by rule, so the
// runner at 4 lands between two normals. An element before the first zonbie, such as intro, is
// passed over, while boss after it counts as a rule.
INSTANTIATE_TEST_SUITE_P(
    Rules, WaveSpawns,
    ::testing::Values(
        SpawnCase{"repeats_at_their_interval",
                  rule("normal", "3", "1.5", "3"),
                  {{"normal", 3.f}, {"normal", 4.5f}, {"normal", 6.f}}},
        SpawnCase{
            "rules_merge_in_time_order",
            rule("normal", "3", "1.5", "3") + rule("runner", "4", "0", "1") + rule("kendo", "0", "9", "1"),
            {{"kendo", 0.f}, {"normal", 3.f}, {"runner", 4.f}, {"normal", 4.5f}, {"normal", 6.f}}},
        SpawnCase{"no_repeat_brings_none", rule("normal", "1", "1", "0"), {}},
        SpawnCase{"a_negative_repeat_brings_none", rule("normal", "1", "1", "-4"), {}},
        SpawnCase{"a_wave_without_rules_is_empty", "<note/>", {}},
        SpawnCase{"siblings_after_the_first_rule_count_whatever_their_name",
                  rule("runner", "0", "0", "1", "intro") + rule("normal", "1", "0", "1") +
                      rule("football", "2", "0", "1", "boss"),
                  {{"normal", 1.f}, {"football", 2.f}}},
        SpawnCase{"a_huge_repeat_is_capped", rule("normal", "0", "0.5", "1000000000"),
                  [] {
                      std::vector<std::pair<std::string, float>> capped;
                      // The expected list for the cap: 1000 spawns half a second apart, from 0 to
                      // 499.5. Without a cap, a single number in the file could ask for a billion
                      // entries.
                      for (int i = 0; i < 1000; ++i)
                          capped.emplace_back("normal", static_cast<float>(i) * 0.5f);
                      return capped;
                  }(),
                  "GameControl: 'parameters/Spawns.xml' element 'repeat' value '1000000000' is out of range; "
                  "using 1000."},
        SpawnCase{
            "times_beyond_an_hour_are_clamped",
            rule("normal", "1e30", "0", "1"),
            {{"normal", 3600.f}},
            "GameControl: 'parameters/Spawns.xml' element 'time' value '1e30' is out of range; using 3600."}),
    velmora_test::caseName<SpawnCase>);

using RoomWaves = velmora_test::RoomFilesTest;

TEST_F(RoomWaves, EveryChildOfTheRoomIsAWaveInDocumentOrder) {
    // The middle child holds no rules but still takes index 1, so the runner's wave is found at
    // index 2. Dropping empty waves would shift every later one.
    writeSpawns("<room id=\"test\"><wave>" + rule("normal", "1", "0", "2") + "</wave><break/><w>" +
                rule("runner", "0", "0", "1") + "</w></room>");
    const Room& room = build();
    ASSERT_EQ(room.waves.size(), 3u);
    // Repeat 2 with interval 0 gives two spawns at the same time, and both are kept.
    EXPECT_EQ(room.waves[0].size(), 2u);
    EXPECT_TRUE(room.waves[1].empty());
    ASSERT_EQ(room.waves[2].size(), 1u);
    EXPECT_EQ(room.waves[2][0].name, "runner");
}

// Three waves: a kind listed twice (the later wins), and a wave without its base.
const char* const kBalancing =
    "<balancing><room id=\"test\">"
    "<wave num=\"1\"><base><attack>1</attack><defense>1</defense></base>"
    "<zombie name=\"runner\"><attack>1.2</attack><defense>0.9</defense></zombie></wave>"
    "<wave num=\"2\"><base><attack>1.5</attack><defense>2</defense></base>"
    "<zombie name=\"runner\"><attack>2</attack><defense>3</defense></zombie><note/>"
    "<zombie name=\"runner\"><attack>2.5</attack><defense>3.5</defense></zombie></wave>"
    "<wave num=\"3\"><zombie name=\"kendo\"><attack>4</attack><defense>5</defense></zombie></wave>"
    "</room></balancing>";

// One lookup in kBalancing and the attack and defense factors it must give.
struct BalanceCase {
    std::string name;
    // Counts from 0, while the num attribute in the file and the wave numbers in the log start at
    // 1: index 2 is the wave with num 3.
    int wave;
    std::string kind;
    std::pair<float, float> factors;
    std::string logged = {};
};

class WaveBalancing : public velmora_test::RoomFilesTest,
                      public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(WaveBalancing, GivesTheKindsFactorsElseTheWavesBase) {
    const BalanceCase& c = GetParam();
    // Replaces the empty balancing from SetUp, and has to come before build reads it.
    writeBalancing(kBalancing);
    const Room& room = build();
    // Both sides come from the same decimal text, such as 1.2, and round to the same float, so
    // equality holds.
    EXPECT_EQ(room.getZombieBalancing(c.wave, c.kind), c.factors);
    if (!c.logged.empty()) {
        EXPECT_TRUE(log_.has(c.logged)) << c.logged;
    }
}

// Expected for index 3, as the log counts waves from 1.
const char* const kNoBalanceForWave4 =
    "Room: room 'test' has no balance for wave 4; using attack 1 and defense 1.";
// The lookup tries the kind's own entry, then the wave's base, then 1 and 1. For the runner at
// index 1, the later entry replaces 2 and 3 with 2.5 and 3.5. A missing base is neutral for
// unlisted kinds but leaves the kendo's 4 and 5 in force. An index off either end of the list is
// answered too, and -1 is logged as wave 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WaveBalancing,
    ::testing::Values(
        BalanceCase{"a_listed_kind_has_its_own", 0, "runner", {1.2f, 0.9f}},
        BalanceCase{"another_kind_has_the_base", 0, "normal", {1.f, 1.f}},
        BalanceCase{"the_later_entry_for_a_kind_wins",
                    1,
                    "runner",
                    {2.5f, 3.5f},
                    "Custom stats in wave '2' for 'runner' found -> Attack:2.500000, Defense:3.500000"},
        BalanceCase{"the_second_wave_has_its_base", 1, "kendo", {1.5f, 2.f}},
        BalanceCase{"a_wave_without_base_is_neutral",
                    2,
                    "normal",
                    {1.f, 1.f},
                    "Room: wave '3' of room 'test' in 'parameters/Balancing.xml' has no base balance; using "
                    "attack 1 and defense 1."},
        BalanceCase{"a_wave_without_base_keeps_its_kinds", 2, "kendo", {4.f, 5.f}},
        BalanceCase{"a_wave_beyond_the_balancing_is_neutral", 3, "runner", {1.f, 1.f}, kNoBalanceForWave4},
        BalanceCase{"a_negative_wave_is_neutral",
                    -1,
                    "runner",
                    {1.f, 1.f},
                    "Room: room 'test' has no balance for wave 0; using attack 1 and defense 1."}),
    velmora_test::caseName<BalanceCase>);

TEST_F(RoomWaves, BalancingRoomsAreTheChildrenOfTheRootOnly) {
    // The test room sits one level too deep here, inside a group, and in the spawns below inside a
    // list. Its values are valid, so finding it would fill both lists.
    writeBalancing(
        "<balancing><group><room id=\"test\"><wave num=\"1\"><base><attack>3</attack>"
        "<defense>3</defense></base></wave></room></group></balancing>");
    writeSpawns("<list><room id=\"test\"><wave>" + rule("normal", "1", "0", "1") + "</wave></room></list>");
    const Room& room = build();
    EXPECT_TRUE(room.waveBalances.empty());
    EXPECT_TRUE(room.waves.empty());
    // Shows that the balancing file was parsed, so its list is empty because the room was not
    // found and not because of a read error.
    EXPECT_TRUE(log_.has("Parsing balancing file..."));
}

}  // namespace
