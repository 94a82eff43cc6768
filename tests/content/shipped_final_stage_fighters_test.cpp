// The final stage's fighters made by the game from the shipped pack: the units file reads without a
// complaint, and every kind, at every level the stage makes it at, shows its pictures and plays its
// animations from the stage's sheets.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "final_stage/final_stage_unit.h"
#include "final_stage/final_stage_unit_parameter.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "support/log_capture.h"
#include "support/sprite_assets_test.h"

namespace {

using velmora_test::shows;

// One row of the table below: the side picks both the picture folder and the direction the unit is
// sent in.
struct Fighter {
    std::string name;
    UnitType type;
    int levels;  // the stage makes it at levels 1 to this
};

// The units file must hold exactly these kinds, since the first test compares the counts as well
// as the names; a kind added there needs a row here too.
const std::vector<Fighter> kFighters = {
    {"shujinkou", UnitType::Ally, 3},  {"umehara", UnitType::Ally, 3},  {"yanki", UnitType::Ally, 3},
    {"tennis", UnitType::Ally, 3},     {"tsundere", UnitType::Ally, 3}, {"miriota", UnitType::Ally, 3},
    {"cute", UnitType::Ally, 3},       {"suibu", UnitType::Ally, 3},    {"hara", UnitType::Ally, 1},
    {"nakamura", UnitType::Ally, 1},   {"funatsu", UnitType::Enemy, 1}, {"monster", UnitType::Enemy, 3},
    {"mannequin", UnitType::Enemy, 3}, {"tentacle", UnitType::Enemy, 3}};

class ShippedFinalStageFighters : public velmora_test::SpriteAssetsTest {
  protected:
    void SetUp() override {
        SpriteAssetsTest::SetUp();
        // A failed assertion here makes GoogleTest skip the test body, so a missing sheet is
        // reported once and not as a run of missing pictures.
        for (const char* sheet :
             {"spritemaps/FinalStageSpriteMap-0001.plist", "spritemaps/FinalStageSpriteMap-0002.plist"})
            ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
    }
    void TearDown() override {
        // These are static and outlive the fixture, so units and parameters left in them would
        // carry over into the next test of the same process.
        FinalStageUnit::clearLists();
        FinalStageUnit::parameters.clear();
        SpriteAssetsTest::TearDown();
    }
};

TEST_F(ShippedFinalStageFighters, TheGameReadsEveryKindWithoutAComplaint) {
    // Made before the read so that it catches what the reader logs; a single line fails the test
    // even when the read returns true.
    velmora_test::LogCapture log;
    std::map<std::string, FinalStageUnitParameter> kinds;
    ASSERT_TRUE(readFinalStageUnitParameters(kinds));
    // The names in the table are distinct, so equal counts plus each name being found leave no
    // room for an extra kind.
    EXPECT_EQ(kinds.size(), kFighters.size());
    for (const Fighter& fighter : kFighters) EXPECT_EQ(kinds.count(fighter.name), 1u) << fighter.name;
    for (const std::string& line : log.lines) ADD_FAILURE() << "reading the units file said: " << line;
}

TEST_F(ShippedFinalStageFighters, EveryKindShowsItsPicturesAtEveryLevelItComesAt) {
    for (const Fighter& fighter : kFighters) {
        const std::string folder = std::string("FinalStage/") +
                                   (fighter.type == UnitType::Ally ? "allies/" : "enemies/") + fighter.name +
                                   "/";
        for (int level = 1; level <= fighter.levels; ++level) {
            // Levels count from 1 but picture names from 0: umehara at level 3 shows
            // FinalStage/allies/umehara/2_stand.png.
            const std::string prefix = folder + std::to_string(level - 1) + "_";
            SCOPED_TRACE(fighter.name + " at level " + std::to_string(level));
            // Alone on the field, it walks on toward the other side when it can.
            const engine::Vec2 to(fighter.type == UnitType::Ally ? 50.f : 590.f, 600.f);
            FinalStageUnit* unit = FinalStageUnit::createWithName(fighter.name, fighter.type,
                                                                  engine::Vec2(300.f, 600.f), to, level);
            ASSERT_NE(unit, nullptr);
            scene_->addChild(unit);
            EXPECT_TRUE(shows(unit, prefix + "stand.png"));

            unit->showAttackAnimation();
            step();
            EXPECT_TRUE(shows(unit, prefix + "attack_0.png"));
            // Ends the attack animation so that its later frames can't replace the pictures
            // checked next.
            unit->stopAllActions();

            unit->setManualDamagedMode(true);
            EXPECT_TRUE(shows(unit, prefix + "damaged_0.png"));
            unit->setManualDamagedMode(false);
            EXPECT_TRUE(shows(unit, prefix + "stand.png"));

            // Kinds that stand still skip this check; at() throws if the kind has no parameters by
            // now.
            if (FinalStageUnit::parameters.at(fighter.name).can_move) {
                unit->moveAndAttack(velmora_test::kFrame, 0.f);
                step();
                EXPECT_TRUE(shows(unit, prefix + "move_0.png"));
            }

            // The defeated picture has no level in its name, hence folder and not prefix: a
            // tentacle shows enemies/tentacle/defeated.png at levels 1, 2 and 3 alike.
            unit->setHpPercent(0.f);
            EXPECT_TRUE(shows(unit, folder + "defeated.png"));
            unit->removeFromParent();
        }
    }
}

}  // namespace
