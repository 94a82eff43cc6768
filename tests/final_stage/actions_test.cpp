// The player's actions as a finger makes them: a student picked on the bar, then the selection box's
// call, revive, ascend and skill buttons, and the toolbar's items. Prices are checked before anything is
// paid, a purchase under way cannot be made twice, and the price shown is the one charged.

#include <gtest/gtest.h>

#include "battle_ui/messages_box.h"
#include "battle_ui/skill_box.h"
#include "battle_ui/toolbar.h"
#include "data/game_control.h"
#include "final_stage/final_stage_fixture.h"
#include "final_stage/final_students_bar.h"
#include "services/action_button.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "services/language_manager.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

using velmora_testing::findAll;
using velmora_testing::findFirstOfType;
using velmora_testing::isDrawnGray;
using velmora_testing::showsFrame;

// A missing button gives a text no label is expected to show, so a comparison fails with a
// readable message instead of dereferencing null.
std::string valueOf(const ActionButton* button) {
    return button ? button->valueLabel->getString() : "(no button)";
}

// Treats a missing button as valueOf does.
std::string titleOf(const ActionButton* button) {
    return button ? button->titleLabel->getString() : "(no button)";
}

// The main position of the box carries a different command as the student's condition changes:
// call while she waits, ascension while she stands, revival once she has fainted. The test walks
// one student through these in order.
TEST_F(FinalStageTest, EachStudentIsOfferedItsCallThenItsAscensionThenItsRevival) {
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(reachState(3));
    FinalStageUnit* umehara = ally("umehara");

    tapBarButton("umehara");
    EXPECT_EQ(stage()->getSelectedUnit(), umehara);
    // The second argument asks for the wide form of the button, which is used for the call. The
    // lookup without it must therefore find nothing at the same x.
    ActionButton* call = selectionButton(kMainButtonX, true);
    ASSERT_NE(call, nullptr) << "a student waiting off the field is offered its call";
    EXPECT_EQ(titleOf(call), localizedText("selection_activate_button"));
    EXPECT_EQ(selectionButton(kMainButtonX), nullptr);
    EXPECT_EQ(selectionButton(kSkillButtonX), nullptr) << "and nothing else";
    EXPECT_EQ(selectionButton(kItemSkillButtonX), nullptr);

    // charged() runs the action and gives the cost points it took, so the price is checked on the
    // stage's balance and not on a label.
    EXPECT_EQ(charged([this] { tapSelectionButton(kMainButtonX, true); }), 60);
    EXPECT_EQ(stage()->getSelectedUnit(), nullptr) << "the call closes the box";
    // The call takes effect some time after it is paid. The limit of 3 seconds turns an arrival
    // that never happens into a failure.
    ASSERT_TRUE(runUntil([umehara] { return umehara->isVisible(); }, 3.0));
    EXPECT_EQ(umehara->getCurrentHP(), umehara->getMaxHP());

    // Until the teacher's heal the box offers no ascension and no skills.
    tapBarButton("umehara");
    EXPECT_EQ(selectionButton(kMainButtonX), nullptr);
    EXPECT_EQ(selectionButton(kSkillButtonX), nullptr);
    // The bar button is a toggle. Leaving the box closed here matters, since the next tap on it
    // would otherwise close the box instead of opening it.
    tapBarButton("umehara");
    EXPECT_EQ(stage()->getSelectedUnit(), nullptr) << "a second tap on the same button lets go";

    ASSERT_TRUE(reachState(11));
    ASSERT_GT(umehara->getCurrentHP(), 0) << "Nakamura's heal brought her back";
    tapBarButton("umehara");
    ActionButton* ascend = selectionButton(kMainButtonX);
    ASSERT_NE(ascend, nullptr);
    EXPECT_EQ(titleOf(ascend), localizedText("selection_ascension_button"));
    EXPECT_EQ(valueOf(ascend), "60");
    EXPECT_TRUE(showsFrame(ascend->picture, "Interface/buttons/ascension_on.png"));
    ActionButton* skill = selectionButton(kSkillButtonX);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(valueOf(skill), "3");
    EXPECT_NE(selectionButton(kItemSkillButtonX), nullptr);

    // She faints while the box is open on her, so within one frame the box has to swap ascension
    // for revival without being opened again.
    umehara->setHpPercent(0.f);
    runFrames(1);
    ActionButton* revive = selectionButton(kMainButtonX);
    ASSERT_NE(revive, nullptr);
    EXPECT_EQ(titleOf(revive), localizedText("selection_heal_button"));
    EXPECT_EQ(valueOf(revive), std::to_string(umehara->getHealValue()));
}

// Nothing is paid for what the cost points cannot cover: the player is told, and nothing changes.
enum class Purchase { Call, Revival, Ascension };

// One row for each way of spending cost points on a student; the name ends up in the test's name.
struct RefusalCase {
    const char* name;
    Purchase purchase;
};

void PrintTo(const RefusalCase& row, std::ostream* out) {
    *out << row.name;
}

// The three purchases share one body, so the same checks of price, level, visibility and health
// apply to each.
class RefusalTest : public FinalStageTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, APriceAboveTheCostPointsIsRefusedAndNothingIsPaid) {
    // Tennis takes most of the starting 200; then neither she nor yanki can be paid for again.
    kindNamed(kinds, "tennis").cost = 150;
    // Set before startFlow, so the stage starts with these prices. Of the 200 points the call
    // leaves 50, and those that trickle in before state 11 must not bring the sum back to 150.
    kindNamed(kinds, "yanki").cost = 150;
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(reachState(3));
    FinalStageUnit* tennis = ally("tennis");
    ASSERT_TRUE(callIn("tennis"));
    ASSERT_TRUE(runUntil([tennis] { return tennis->isVisible(); }, 3.0));
    ASSERT_TRUE(reachState(11));
    // Guards the premise: with 150 points or more the purchase would go through and the test would
    // prove nothing about refusals.
    ASSERT_LT(stage()->getCost(), 150);

    // Ascension and revival need a student who has already been called, so tennis serves for both;
    // a call needs one still waiting, which is yanki.
    FinalStageUnit* buying = tennis;
    if (GetParam().purchase == Purchase::Call) buying = ally("yanki");
    // The box offers revival in place of ascension once her health is 0, so this has to come
    // before the box is opened.
    if (GetParam().purchase == Purchase::Revival) tennis->setHpPercent(0.f);
    tapBarButton(buying->getName());
    // Taken before the tap, so that the checks below compare against the state at the moment of
    // refusal.
    const int level = buying->getLevel();
    const bool shown = buying->isVisible();
    // ASSERT_TRUE leaves just the lambda when the button is missing, so the checks after it still
    // run.
    EXPECT_EQ(charged([this] {
                  const bool wide = GetParam().purchase == Purchase::Call;
                  ASSERT_TRUE(tapSelectionButton(kMainButtonX, wide));
              }),
              0);
    EXPECT_TRUE(showsText("game_cost_depleted"));
    EXPECT_GE(stage()->getCost(), 0);
    EXPECT_EQ(buying->getLevel(), level);
    EXPECT_EQ(buying->isVisible(), shown);
    // A purchase takes effect with a delay, so a refusal is confirmed only after enough time for
    // it to have shown.
    runSeconds(2.5);
    EXPECT_EQ(buying->getLevel(), level) << "nothing was bought";
    EXPECT_EQ(buying->isVisible(), shown);
    // In the revival row she must still be at 0; in the other two the student's health must be
    // above 0.
    EXPECT_EQ(buying->getCurrentHP() > 0, GetParam().purchase != Purchase::Revival);
}

INSTANTIATE_TEST_SUITE_P(Prices, RefusalTest,
                         ::testing::Values(RefusalCase{"call", Purchase::Call},
                                           RefusalCase{"revival", Purchase::Revival},
                                           RefusalCase{"ascension", Purchase::Ascension}),
                         caseName<RefusalCase>);

// While a call, a revival or an ascension is under way the box says so and offers nothing; a tap where
// its button was lands on the panel, which closes it.
TEST_F(FinalStageTest, APurchaseUnderWayCannotBeMadeTwice) {
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(reachState(11));
    FinalStageUnit* cute = ally("cute");
    // A fixed point, because while a purchase is under way there is no button to look up and the
    // tap has to land where one would be.
    const engine::Vec2 commandPoint(kMainButtonX, 245.f);
    // Opens the box on her, expects the status text and neither form of the main button, then taps
    // the empty place. That tap costs nothing and closes the box, so each use ends with no
    // selection and the next bar tap opens the box again.
    auto tapTwiceWhileUnderWay = [&](const std::string& status) {
        tapBarButton("cute");
        EXPECT_EQ(selectionStatus(), localizedText(status));
        EXPECT_EQ(selectionButton(kMainButtonX), nullptr);
        EXPECT_EQ(selectionButton(kMainButtonX, true), nullptr);
        EXPECT_EQ(charged([&] { tap(commandPoint); }), 0) << status;
        EXPECT_EQ(stage()->getSelectedUnit(), nullptr);
    };

    EXPECT_EQ(charged([this] { callIn("cute"); }), cute->getCostValue());
    tapTwiceWhileUnderWay("selection_arriving");
    ASSERT_TRUE(runUntil([cute] { return cute->isVisible(); }, 3.0));

    cute->setHpPercent(0.f);
    tapBarButton("cute");
    EXPECT_TRUE(selectionStatus().empty()) << "once she stands, the box offers her commands again";
    // Hara performs the revival, so Hara has to be standing for it to be offered at all.
    ASSERT_GT(ally("hara")->getCurrentHP(), 0);
    EXPECT_EQ(charged([this] { tapSelectionButton(kMainButtonX); }), cute->getHealValue());
    // The selection box makes way for Hara's cut-in, which would not show over it.
    EXPECT_EQ(stage()->getMessagesBox()->getShownType(), BoxType::Skill);
    SkillBox* cutIn = findFirstOfType<SkillBox>(stage()->getMessagesBox());
    ASSERT_NE(cutIn, nullptr);
    EXPECT_FALSE(findAll(cutIn,
                         [](engine::Node* node) {
                             auto* sprite = dynamic_cast<engine::Sprite*>(node);
                             return sprite && showsFrame(sprite, "Cuts/hara_action.png");
                         })
                     .empty())
        << "Hara heals her";
    tapTwiceWhileUnderWay("selection_reviving");
    ASSERT_TRUE(runUntil([cute] { return cute->getCurrentHP() > 0; }, 3.0));
    // She may have taken her first step (one point a frame).
    EXPECT_NEAR(cute->getPositionX(), ally("hara")->getStartingPosition().x, 1.f)
        << "she stands where Hara started";
    // The revival moves her only along the lane: x comes from Hara's starting place, y stays that
    // of her own start.
    EXPECT_EQ(cute->getPositionY(), cute->getStartingPosition().y);

    tapBarButton("cute");
    // Read before the tap, because the ascension raises her level and the next price need not be
    // the same.
    const int ascension = cute->getUpgradeCost();
    EXPECT_EQ(charged([this] { tapSelectionButton(kMainButtonX); }), ascension);
    tapTwiceWhileUnderWay("selection_performing_ascension");
    ASSERT_TRUE(runUntil([cute] { return cute->isVisible(); }, 3.0));
    // The tap made during the ascension must not have queued a second one, which would leave her
    // at level 3.
    EXPECT_EQ(cute->getLevel(), 2) << "one ascension, one level";
}

TEST_F(FinalStageTest, WithAGloveTheAscensionShowsTheLowerPriceItCharges) {
    // beforeEntering is handed the game control ahead of the stage, so the glove is already worn
    // when the prices are worked out.
    beforeEntering = [](GameControl& control) { control.addGloveDurability(2); };
    ASSERT_TRUE(startFlow());
    // Without a multiplier below 1 the glove would have no effect and the comparisons of prices
    // below would say nothing.
    ASSERT_LT(FinalStageUnit::cost_multiplier, 1.f);
    ASSERT_TRUE(reachState(11));
    FinalStageUnit* suibu = ally("suibu");
    const int callPrice = suibu->getCostValue();
    EXPECT_EQ(charged([this] { callIn("suibu"); }), callPrice);
    ASSERT_TRUE(runUntil([suibu] { return suibu->isVisible(); }, 3.0));

    const int ascension = suibu->getUpgradeCost();
    // Call and ascension cost the same 60 for umehara without a glove; here the ascension has to
    // come out strictly below the call.
    ASSERT_LT(ascension, callPrice) << "the glove lowers the ascension once more";
    tapBarButton("suibu");
    ActionButton* ascend = selectionButton(kMainButtonX);
    ASSERT_NE(ascend, nullptr);
    // The label and the charge are compared with the same number, so a discount applied to one and
    // not the other fails.
    EXPECT_EQ(valueOf(ascend), std::to_string(ascension));
    EXPECT_EQ(charged([this] { tapSelectionButton(kMainButtonX); }), ascension);
}

// The skill paid with exotic matter: the stage's own count pays it, and free play never takes it below 0.
struct SkillCase {
    const char* name;
    int exoticMatter;
    bool freePlay;
    bool used;
    // What the stage's own count must hold afterwards; the saved count is expected to stay at
    // exoticMatter.
    int left;
};

void PrintTo(const SkillCase& row, std::ostream* out) {
    *out << row.name;
}

class ExoticMatterSkillTest : public FinalStageTest, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(ExoticMatterSkillTest, TheSkillIsPaidWithWhatThereIs) {
    const SkillCase& row = GetParam();
    // Capturing row copies the case it refers to, so the callback holds its own values.
    beforeEntering = [row](GameControl& control) {
        // The control takes a change and not a total, so the difference is added: with 4 held and
        // 5 wanted it adds 1, with 2 wanted it takes 2.
        control.addExoticMatter(row.exoticMatter - control.getCurrentExoticMatter());
        control.devSetFreePlay(row.freePlay);
    };
    ASSERT_TRUE(startFlow());
    EXPECT_EQ(stage()->getExoticMatter(), row.exoticMatter);
    ASSERT_TRUE(reachState(11));
    FinalStageUnit* umehara = ally("umehara");
    ASSERT_TRUE(callIn("umehara"));
    ASSERT_TRUE(runUntil([umehara] { return umehara->isVisible(); }, 3.0));
    tapBarButton("umehara");
    ASSERT_TRUE(tapSelectionButton(kSkillButtonX));

    // A used skill is seen in the log and a refused one on the screen; checking both against the
    // same flag rules out a skill that fires and is still reported as too dear.
    EXPECT_EQ(logged("Using ultimate from umehara"), row.used);
    EXPECT_EQ(showsText("game_exotic_matter_depleted"), !row.used);
    EXPECT_EQ(stage()->getExoticMatter(), row.left);
    EXPECT_EQ(GameControl::getInstance()->getCurrentExoticMatter(), row.exoticMatter)
        << "the stage spends its own copy";
}

// The skill costs 3. 5 leaves 2; 2 is too little, so it is refused and stays 2. In free play it
// fires regardless, and 2 less 3 is held at 0 instead of going to -1.
INSTANTIATE_TEST_SUITE_P(Skills, ExoticMatterSkillTest,
                         ::testing::Values(SkillCase{"enough", 5, false, true, 2},
                                           SkillCase{"too_little", 2, false, false, 2},
                                           SkillCase{"too_little_in_free_play", 2, true, true, 0},
                                           SkillCase{"none_in_free_play", 0, true, true, 0}),
                         caseName<SkillCase>);

TEST_F(FinalStageTest, TheToolbarItemsNeedTheProtagonistStandingAndAnItem) {
    beforeEntering = [](GameControl& control) {
        // Adding the negative of what is held empties the first stock; adding 1 less what is held
        // leaves exactly one of the second, whatever the control began with.
        control.addItems("shujinkou_item", -control.getCurrentItems("shujinkou_item"));
        control.addItems("shujinkou_item_2", 1 - control.getCurrentItems("shujinkou_item_2"));
    };
    ASSERT_TRUE(startFlow());
    ASSERT_TRUE(reachState(11));
    Toolbar* toolbar = stage()->getToolbar();
    const engine::Vec2 flame(toolbar->getFlameItemPositionX(), 45.f);
    const engine::Vec2 shield(toolbar->getShieldItemPositionX(), 45.f);
    FinalStageUnit* shujinkou = ally("shujinkou");

    tap(flame);
    EXPECT_TRUE(showsText("game_item_depleted")) << "no flame item";
    EXPECT_FALSE(logged("Using ultimate from shujinkou"));

    // The shield works before he is called in, and it uses up the single item.
    tap(shield);
    EXPECT_EQ(shujinkou->getShield(), 5);
    EXPECT_EQ(GameControl::getInstance()->getCurrentItems("shujinkou_item_2"), 0);

    ASSERT_TRUE(callIn("shujinkou"));
    ASSERT_TRUE(runUntil([shujinkou] { return shujinkou->isVisible(); }, 3.0));
    shujinkou->setHpPercent(0.f);
    runSeconds(1.0);
    // Puts an item back, so the refusal that follows can only be due to his having fainted and not
    // to an empty stock.
    GameControl::getInstance()->addItems("shujinkou_item_2", 1);
    tap(shield);
    EXPECT_TRUE(showsText("game_student_fainted"));
    EXPECT_EQ(GameControl::getInstance()->getCurrentItems("shujinkou_item_2"), 1) << "nothing was taken";
}

TEST_F(FinalStageTest, TheContainerPoursHalfTheSavedCostOnceAndShowsItselfEmpty) {
    beforeEntering = [](GameControl& control) {
        control.unlockContainer();
        // An odd amount, to show the rounding: half of 51 is 25, with the fraction dropped.
        control.setContainedCost(51);
    };
    ASSERT_TRUE(startFlow());
    EXPECT_EQ(stage()->getContainedCost(), 25);
    ASSERT_TRUE(reachState(11));
    const engine::Vec2 container(320.f, 45.f);
    // The charge is negative because the tap adds points instead of taking them.
    EXPECT_EQ(charged([&] { tap(container); }), -25);
    EXPECT_TRUE(logged("Adding 25 contained dark matter."));
    EXPECT_EQ(stage()->getContainedCost(), 0);
    EXPECT_TRUE(velmora_testing::findShownText(app->runningScene(), "0") != nullptr)
        << "the stage's own container, not the saved one";
    // Pouring empties the stage's share and leaves the saved amount as it was, so the two must not
    // be read for one another.
    EXPECT_EQ(GameControl::getInstance()->getContainedCost(), 51);

    EXPECT_EQ(charged([&] { tap(container); }), 0);
    EXPECT_TRUE(showsText("game_contained_cost_depleted"));
}

TEST_F(FinalStageTest, TheBarMeasuresEachStudentsNextPriceAndGraysWhoCannotFight) {
    // Dear enough that the points at hand cover less than half, which gives the bar a short line
    // to draw.
    kindNamed(kinds, "miriota").cost = 400;
    ASSERT_TRUE(startFlow());
    FinalStudentsBar* bar = stage()->getStudentsBar();
    ASSERT_EQ(bar->getButtonCount(), FinalStage::studentBodies().size());
    for (size_t i = 0; i < bar->getButtonCount(); ++i) {
        // Buttons stand 80 apart with the first centred at 40, so miriota at index 5 is at 440.
        EXPECT_EQ(barButtonPoint(i), engine::Vec2(40.f + 80.f * static_cast<float>(i), 135.f));
        EXPECT_FALSE(bar->isButtonEnabled(i)) << "no calls before Umehara's word";
    }
    ASSERT_TRUE(reachState(3));
    EXPECT_TRUE(bar->isButtonEnabled(0));
    ASSERT_TRUE(callIn("shujinkou"));
    FinalStageUnit* shujinkou = ally("shujinkou");
    ASSERT_TRUE(runUntil([shujinkou] { return shujinkou->isVisible(); }, 3.0));
    // One frame lets the bar take in that he has arrived before its portraits are read.
    runFrames(1);

    auto portrait = [bar](size_t index) {
        // Picks the second sprite found under the button, so the order in which a button's sprites
        // are added is part of what this relies on.
        return velmora_testing::findAllOfType<engine::Sprite>(bar->getButton(index))[1];
    };
    EXPECT_FALSE(isDrawnGray(portrait(0))) << "he stands and his button takes touches";
    EXPECT_TRUE(isDrawnGray(portrait(1))) << "she waits to be called in";

    // Each line is the share of the price the cost points cover: full and green for Umehara's call,
    // short and red for Miriota's.
    auto line = [bar](size_t index) {
        // The price line is the third drawing under the button, again found by its order.
        return velmora_testing::findAllOfType<engine::DrawNode>(bar->getButton(index))[2];
    };
    constexpr float kFullLine = 56.f;
    EXPECT_NEAR(velmora_testing::drawnLineLength(line(1)), kFullLine, 0.01f);
    EXPECT_EQ(velmora_testing::drawnColour(line(1)), engine::Color4F(0.f, 1.f, 0.f, 1.f));
    const float share = static_cast<float>(stage()->getCost()) / 400.f;
    ASSERT_LT(share, 0.5f);
    EXPECT_NEAR(velmora_testing::drawnLineLength(line(5)), kFullLine * share, 0.01f);
    EXPECT_EQ(velmora_testing::drawnColour(line(5)), engine::Color4F(1.f, 0.f, 0.f, 1.f));
    shujinkou->setHpPercent(0.f);
    runFrames(1);
    EXPECT_TRUE(isDrawnGray(portrait(0))) << "fainted";
}

}  // namespace
}  // namespace velmora_test
