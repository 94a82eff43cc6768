// The screen reader against the final stage's own state, with a units file of the test's own whose
// prices some students' calls exceed: the students bar (who takes touches, who is drawn gray, whose
// price the cost points cover), the two counters, and the selected student's box with its call, which
// brings the student onto the field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/screen_reader.h"
#include "final_stage/final_stage.h"
#include "final_stage/final_stage_unit.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/scene.h"
#include "support/final_stage_units_file.h"
#include "testing/scene_query.h"
#include "testing/stage_road.h"
#include "tools/bot/bot_fixture.h"

namespace velmora_test {
namespace {

class FinalStageReaderTest : public BotTest {
  protected:
    void SetUp() override {
        BotTest::SetUp();
        std::vector<FinalStageKind> kinds = plainFinalStageKinds();
        // Beyond the starting cost, so their lines are short of their price for a long while.
        kindNamed(kinds, "tennis").cost = 900;
        kindNamed(kinds, "miriota").cost = 1500;
        ASSERT_TRUE(writeFinalStageUnits(writable.path(), kinds));
        ASSERT_TRUE(app->launch());
        engine::Director::getInstance()->replaceScene(velmora_testing::hubIntoStage("final_stage"));
        ASSERT_TRUE(app->runUntil([this] { return stage() != nullptr; }, 5.0)) << "no final stage came up";
    }

    FinalStage* stage() const {
        engine::Scene* scene = app->runningScene();
        return scene ? velmora_testing::findFirstOfType<FinalStage>(scene) : nullptr;
    }

    static FinalStageUnit* ally(const std::string& name) {
        for (const auto& unit : FinalStageUnit::allies) {
            if (unit->getName() == name) return unit.get();
        }
        return nullptr;
    }

    bot::Screen look() { return reader.read(app->runningScene()); }

    bot::ScreenReader reader;
};

TEST_F(FinalStageReaderTest, ReadsTheStudentsBarAndTheCountersAndCallsAStudentInThroughItsBox) {
    const bot::Screen waiting = look();
    ASSERT_TRUE(waiting.finalStage.shown);
    ASSERT_EQ(waiting.finalStage.students.size(), 8u);
    for (const bot::StudentButtonView& button : waiting.finalStage.students) {
        EXPECT_FALSE(button.enabled) << button.character << ": the bar takes no touch before the fight";
    }

    // The bar is switched on with the first dialogue, at 3 s of music.
    ASSERT_TRUE(app->runUntil([this] { return stage()->getFlowState() >= 3; }, 10.0));
    const bot::Screen screen = look();
    FinalStage* fight = stage();
    EXPECT_EQ(screen.cost, fight->getCost());
    EXPECT_EQ(screen.exoticMatter, fight->getExoticMatter());
    EXPECT_FALSE(screen.finalStage.fightOver);
    EXPECT_TRUE(screen.finalStage.closingWords.empty());
    const std::vector<FinalStage::StudentBody>& bodies = FinalStage::studentBodies();
    ASSERT_EQ(screen.finalStage.students.size(), bodies.size());
    int covered = 0;
    for (size_t i = 0; i < bodies.size(); ++i) {
        const bot::StudentButtonView& button = screen.finalStage.students[i];
        const FinalStageUnit* unit = ally(bodies[i].key);
        ASSERT_NE(unit, nullptr) << bodies[i].key;
        EXPECT_EQ(button.character, bodies[i].key);
        EXPECT_TRUE(button.enabled) << button.character;
        EXPECT_TRUE(button.gray) << button.character << " waits to be called in";
        EXPECT_EQ(button.priceCovered, unit->getCostValue() <= fight->getCost()) << button.character;
        covered += button.priceCovered ? 1 : 0;
    }
    EXPECT_EQ(covered, 6) << "all but tennis and miriota";

    const bot::StudentButtonView first = screen.finalStage.students.front();
    app->tap(first.point);
    const bot::Screen opened = look();
    ASSERT_TRUE(opened.selection.shown);
    ASSERT_EQ(opened.selection.commands.size(), 1u)
        << "a student waiting to be called in is offered the call";
    const bot::CommandView call = opened.selection.commands.front();
    EXPECT_EQ(call.kind, bot::CommandView::Kind::Activate);
    EXPECT_TRUE(call.pressable);

    const int costBefore = fight->getCost();
    app->tap(call.point);
    // The tap's frames may bring a point of the stage's own.
    EXPECT_LE(fight->getCost(), costBefore - ally(first.character)->getCostValue() + 1)
        << "the call took its price";
    ASSERT_TRUE(app->runUntil([&] { return ally(first.character)->isVisible(); }, 5.0))
        << first.character << " never came onto the field";
    const bot::Screen called = look();
    EXPECT_FALSE(called.selection.shown) << "the call closed the box";
    EXPECT_FALSE(called.finalStage.students.front().gray) << "on the field, in colour";
}

}  // namespace
}  // namespace velmora_test
