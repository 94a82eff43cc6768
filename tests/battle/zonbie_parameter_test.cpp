// The zombie kinds file: the shipped kinds as the battle needs them, and how a replaced file is read.

#include "battle/zonbie_parameter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "services/engine/engine_setup.h"
#include "support/log_capture.h"
#include "support/test_paths.h"
#include "testing/process_state.h"

namespace {

using Kinds = std::map<std::string, ZonbieParameter>;

// The engine over the shipped assets, or over a folder of the test's own files searched first.
class ZonbieParameterTest : public ::testing::Test {
  protected:
    void SetUp() override { useAssets({velmora_test::assetsDir()}); }
    void TearDown() override { velmora_testing::resetProcessState(); }

    void useAssets(const std::vector<std::string>& folders) {
        velmora_testing::resetProcessState();
        engine::setUpEngine({folders, writable_.path() + "/"});
    }
    // A kinds file of the test's own, found before the shipped one.
    void writeKinds(const std::string& body) {
        ASSERT_TRUE(velmora_test::writeFile(own_.path() + "/parameters/ZombieParameters.xml", body));
        useAssets({own_.path() + "/", velmora_test::assetsDir()});
    }

    velmora_test::TempFolder own_;
    velmora_test::TempFolder writable_;
    velmora_test::LogCapture log_;
};

std::string kind(const std::string& name, const std::string& hp, const std::string& stunImmune = "0") {
    return "<kind><image_name>" + name + "</image_name><name>" + name + "</name><hp>" + hp +
           "</hp><speed>0.5</speed><attack>1</attack><attack_interval>2</attack_interval>"
           "<attack_range>70</attack_range><attack_damage>12</attack_damage>"
           "<is_blind_immune>0</is_blind_immune><is_slow_immune>1</is_slow_immune>"
           "<is_dot_immune>0</is_dot_immune><is_stun_immune>" +
           stunImmune + "</is_stun_immune><cost>10</cost><reach_damage>2</reach_damage></kind>";
}

TEST_F(ZonbieParameterTest, TheShippedKindsAreEveryKindTheBattleKnowsAndCanFight) {
    Kinds kinds;
    ASSERT_TRUE(readZonbieParameters(kinds));
    EXPECT_EQ(log_.lines, std::vector<std::string>{}) << "the shipped file is read without a complaint";
    for (const char* name : {"normal", "runner", "football", "kagaku", "kendo", "ouendan", "mini_boss_1",
                             "mini_boss_2", "mini_boss_3", "mini_boss_4", "mini_boss_5", "mini_boss_6"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(kinds.count(name), 1u);
        const ZonbieParameter& k = kinds.at(name);
        // The students' strong and weak lists match image names; they are taken to be the kind names.
        EXPECT_EQ(k.image_name, name);
        EXPECT_GT(k.hp, 0);
        EXPECT_GT(k.speed, 0.f);
        EXPECT_GE(k.attack_interval, 1.f);
        // Zombies stop 56 points short of the end, where the class representative sits.
        EXPECT_GT(k.attack_range, 56.f);
        EXPECT_GT(k.attack_damage, 0.f);
        EXPECT_GT(k.reach_damage, 0);
    }
    EXPECT_EQ(kinds.size(), 12u);
}

TEST_F(ZonbieParameterTest, EveryElementReachesItsFieldAndALaterKindOfTheSameNameWins) {
    writeKinds("<zombies>" + kind("normal", "100") + kind("normal", "250", "-1") + kind("runner", "70") +
               "</zombies>");
    Kinds kinds;
    ASSERT_TRUE(readZonbieParameters(kinds));
    ASSERT_EQ(kinds.size(), 2u);
    const ZonbieParameter& normal = kinds.at("normal");
    EXPECT_EQ(normal.image_name, "normal");
    EXPECT_EQ(normal.hp, 250);
    EXPECT_FLOAT_EQ(normal.speed, 0.5f);
    EXPECT_EQ(normal.attack, 1);
    EXPECT_FLOAT_EQ(normal.attack_interval, 2.f);
    EXPECT_FLOAT_EQ(normal.attack_range, 70.f);
    EXPECT_FLOAT_EQ(normal.attack_damage, 12.f);
    EXPECT_FALSE(normal.is_blind_immune);
    EXPECT_TRUE(normal.is_slow_immune);
    EXPECT_FALSE(normal.is_dot_immune);
    EXPECT_TRUE(normal.is_stun_immune) << "any non-zero flag, negative too, is true";
    EXPECT_EQ(normal.cost, 10);
    EXPECT_EQ(normal.reach_damage, 2);
}

// A downloaded file can hold anything: numbers stay in range and a broken document changes nothing, so
// that the next zombie made can try again.
TEST_F(ZonbieParameterTest, ABrokenOrOutOfRangeFileIsSaidAndNeverWraps) {
    writeKinds("<zombies>" + kind("normal", "4294967396") + "</zombies>");
    Kinds kinds;
    ASSERT_TRUE(readZonbieParameters(kinds));
    EXPECT_EQ(kinds.at("normal").hp, 1 << 24);
    EXPECT_TRUE(
        log_.contains("'parameters/ZombieParameters.xml' element 'hp' value '4294967396' is out of "
                      "range"));

    writeKinds("<zombies><kind>");
    log_.lines.clear();
    EXPECT_FALSE(readZonbieParameters(kinds));
    EXPECT_EQ(log_.lines, std::vector<std::string>{"parse error at parameters/ZombieParameters.xml"});
    EXPECT_EQ(kinds.at("normal").hp, 1 << 24) << "what was read before stays";
}

}  // namespace
