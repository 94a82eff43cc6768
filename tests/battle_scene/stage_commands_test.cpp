// The player's commands: the selected student's heal, ascension, release and skill through the buttons
// of the selection box, and the toolbar's flame and shield items and cost container. Each is paid as it
// says, and each refusal is told in a bubble over the protagonist and costs nothing.

#include <gtest/gtest.h>

#include <string>

#include "battle/student.h"
#include "battle_scene/classroom_fixture.h"
#include "battle_ui/messages_box.h"
#include "battle_ui/pause_box.h"
#include "battle_ui/selection_commands.h"
#include "battle_ui/toolbar.h"
#include "data/game_control.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "support/case_name.h"
#include "support/sprite_assets_test.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

using velmora_testing::isShown;

// The toolbar's counts sit under their buttons.
constexpr float kCountY = 25.f;
// The item the player's flame and shield buttons spend, and the shield it raises on the representative.
constexpr const char* kFlameItem = "shujinkou_item";
constexpr const char* kShieldItem = "shujinkou_item_2";
constexpr int kItemShield = 5;

GameControl* player() {
    return GameControl::getInstance();
}

// Sets the player's count of `item` to `count`.
void setCount(const std::string& item, int count) {
    // addItems takes a change, not a total: a new player holds 2 flames, so a count of 0 adds -2.
    // A failed ASSERT_TRUE ends just this helper, and the calling test runs on with the failure
    // recorded.
    ASSERT_TRUE(player()->addItems(item, count - player()->getCurrentItems(item))) << item;
}

void setExoticMatter(int amount) {
    // As with the items, the difference is added, so the balance ends at `amount` whatever it was.
    ASSERT_TRUE(player()->addExoticMatter(amount - player()->getCurrentExoticMatter()));
}

class StageCommandsTest : public ClassroomTest {
  protected:
    // The count label shown under the toolbar button at `buttonX`, or nothing.
    engine::Label* countUnder(float buttonX) const {
        for (engine::Label* label : velmora_testing::findAllOfType<engine::Label>(game()->getToolbar())) {
            // Both coordinates must match exactly, so a count that is moved in the toolbar is no
            // longer found and the callers' checks for nullptr fail.
            if (label->getPosition() == engine::Vec2(buttonX, kCountY)) return label;
        }
        return nullptr;
    }
    std::string skillName(const std::string& key) const { return player()->student_profiles[key].skill_name; }
};

// --- Refusals ---------------------------------------------------------------------------------------

// What the player's earlier play left before the command.
enum class Before {
    Nothing,
    TennisFainted,
    TennisAndHaraFainted,
    TennisFaintedAndCostLow,
    // In both AscensionOpen states tennis is levelled up twice in the player's data before the
    // stage is entered; fainting and low cost are set on the running floor.
    AscensionOpenAndTennisFainted,
    AscensionOpenAndCostLow,
    ContainerUnlocked,
};

// What the player presses: a command of the selection box, with tennis selected, or a toolbar button.
enum class Press { SelectionBox, Flame, Shield, Container };

// One refused command and the text it must bring. The last two fields have defaults, so the
// toolbar rows leave them out; `command` goes unused when `hook` is set.
struct Refusal {
    const char* name;
    Before before;
    Press press;
    const char* bubbleKey;
    Command command = Command::Heal;
    // Where the selection box hides the command's button, the command is asked through the hook the box
    // would raise.
    Hook SelectionCommands::*hook = nullptr;
};

class RefusedCommandTest : public StageCommandsTest, public ::testing::WithParamInterface<Refusal> {
  protected:
    void pressFor(const Refusal& refusal) {
        switch (refusal.press) {
            case Press::SelectionBox:
                // The hook acts on the selected student, so the seat is tapped first in this
                // branch; command() does that tap itself in the other.
                if (refusal.hook) {
                    tap(seatPoint(3, 1));
                    (game()->getMessagesBox()->commands.*refusal.hook)();
                } else {
                    command(3, 1, refusal.command);
                }
                break;
            case Press::Flame:
                tap(flameButtonPoint());
                break;
            case Press::Shield:
                tap(shieldButtonPoint());
                break;
            case Press::Container:
                tap(containerButtonPoint());
                break;
        }
    }
};

// Runs in three steps: the player's data is set before the stage is entered, the floor's state
// once the battle runs, and then what a command could spend or change is compared with its value
// from before the press. The second look a second later is for a heal or an ascension, which take
// effect late.
TEST_P(RefusedCommandTest, IsToldInABubbleAndCostsNothing) {
    const Refusal& refusal = GetParam();
    const Before before = refusal.before;
    const bool ascensionOpen =
        before == Before::AscensionOpenAndTennisFainted || before == Before::AscensionOpenAndCostLow;
    ASSERT_TRUE(playClassroom([&] {
        // Tennis's skill takes 2 exotic matter, as the payment cases show with 5 going to 3, so 1
        // is too little to pay with and still enough to reveal a wrong deduction.
        setExoticMatter(1);
        setCount(kFlameItem, 0);
        setCount(kShieldItem, 0);
        setCount("tennis_item", 0);
        if (ascensionOpen) {
            // Level 2 opens tennis's first ascension.
            player()->levelUpCharacter("tennis");
            player()->levelUpCharacter("tennis");
        }
        if (before == Before::ContainerUnlocked) player()->unlockContainer();
    }));
    Student* tennis = studentOnSeat(3, 1);
    // Hara on (2, 2) is the one hara in this room, so with it down nobody is left to speak a heal.
    if (before == Before::TennisAndHaraFainted) faint(studentOnSeat(2, 2));
    if (before == Before::TennisFainted || before == Before::TennisAndHaraFainted ||
        before == Before::TennisFaintedAndCostLow || before == Before::AscensionOpenAndTennisFainted) {
        faint(tennis);
    }
    // Has to follow the start, as the room opens with 500 points; 10 is meant to be below the
    // price of tennis's heal and of its first ascension.
    if (before == Before::TennisFaintedAndCostLow || before == Before::AscensionOpenAndCostLow) setCost(10);
    runFrames(1);
    // Read after the faints and the frame that follows them, so that the comparison covers the
    // press alone.
    const int costBefore = cost();
    const int hpBefore = tennis->getHP();

    pressFor(refusal);

    EXPECT_EQ(bubbleText(), localised(refusal.bubbleKey));
    EXPECT_EQ(cost(), costBefore);
    EXPECT_EQ(player()->getCurrentExoticMatter(), 1);
    for (const char* item : {kFlameItem, kShieldItem, "tennis_item"})
        EXPECT_EQ(player()->getCurrentItems(item), 0) << item;
    EXPECT_EQ(player()->getContainedCost(), 0);
    // A release puts a generic student on the seat, so the same pointer and name show that none
    // took place.
    EXPECT_EQ(studentOnSeat(3, 1), tennis);
    EXPECT_EQ(tennis->getName(), "tennis");
    EXPECT_EQ(tennis->getHP(), hpBefore);
    EXPECT_EQ(tennis->getLevel(), 0);
    EXPECT_FALSE(logged("Using ultimate from tennis"));
    EXPECT_FALSE(logged("Using ultimate from shujinkou"));
    EXPECT_FALSE(tennis->isAscending());
    EXPECT_EQ(representative()->getShield(), 0);
    // These sounds belong to a heal, an ascension and a container paying out, so none may be heard
    // on a refusal.
    for (SoundEffect sound :
         {SoundEffect::Resurrection, SoundEffect::Ascension, SoundEffect::FlaskContainer}) {
        EXPECT_FALSE(heard(sound)) << getSoundEffectFileName(sound);
    }
    runSeconds(1.0);
    EXPECT_EQ(tennis->getHP(), hpBefore) << "no heal was under way";
    EXPECT_EQ(tennis->getLevel(), 0) << "no ascension was under way";
}

// Rows whose state breaks two conditions also fix the order of the checks.
// ItemSkillOfAFaintedStudent has neither a standing student nor an item, and
// SkillOfAFaintedStudent has 1 exotic matter where 2 are needed, yet both expect the bubble about
// the faint. AscensionWithoutTheCost opens the ascension first, since a closed one brings a bubble
// of its own.
INSTANTIATE_TEST_SUITE_P(
    Commands, RefusedCommandTest,
    ::testing::Values(Refusal{"HealWhileNoHaraStands", Before::TennisAndHaraFainted, Press::SelectionBox,
                              "game_cant_heal_hara_fainted", Command::Heal},
                      Refusal{"HealWithoutTheCost", Before::TennisFaintedAndCostLow, Press::SelectionBox,
                              "game_cost_depleted", Command::Heal},
                      Refusal{"HealOfAStudentStanding", Before::Nothing, Press::SelectionBox,
                              "game_cant_heal", Command::Heal, &SelectionCommands::heal},
                      Refusal{"AscensionOfAFaintedStudent", Before::AscensionOpenAndTennisFainted,
                              Press::SelectionBox, "game_student_fainted", Command::Ascension},
                      Refusal{"AscensionBeyondTheLastOpenStage", Before::Nothing, Press::SelectionBox,
                              "game_student_max_ascension", Command::Ascension,
                              &SelectionCommands::ascension},
                      Refusal{"AscensionWithoutTheCost", Before::AscensionOpenAndCostLow, Press::SelectionBox,
                              "game_cost_depleted", Command::Ascension},
                      Refusal{"ReleaseOfARoomsOwnStudent", Before::Nothing, Press::SelectionBox,
                              "game_release_original", Command::Release},
                      Refusal{"SkillOfAFaintedStudent", Before::TennisFainted, Press::SelectionBox,
                              "game_student_fainted", Command::Skill},
                      Refusal{"SkillWithoutTheExoticMatter", Before::Nothing, Press::SelectionBox,
                              "game_exotic_matter_depleted", Command::Skill},
                      Refusal{"ItemSkillOfAFaintedStudent", Before::TennisFainted, Press::SelectionBox,
                              "game_student_fainted", Command::ItemSkill},
                      Refusal{"ItemSkillWithoutTheItem", Before::Nothing, Press::SelectionBox,
                              "game_item_depleted", Command::ItemSkill},
                      Refusal{"FlameWithoutTheItem", Before::Nothing, Press::Flame, "game_item_depleted"},
                      Refusal{"ShieldWithoutTheItem", Before::Nothing, Press::Shield, "game_item_depleted"},
                      Refusal{"AnEmptyContainer", Before::ContainerUnlocked, Press::Container,
                              "game_contained_cost_depleted"}),
    caseName<Refusal>);

// --- The selection box's commands -------------------------------------------------------------------

TEST_F(StageCommandsTest, HealingAFaintedStudentPaysItsPriceAndBringsItBackWhenTheGlowEnds) {
    // The payment and the end of the selection come at once, the health when the glow ends, so the
    // test first checks the moment after the tap and then waits.
    ASSERT_TRUE(playClassroom());
    Student* tennis = studentOnSeat(3, 1);
    faint(tennis);
    runFrames(1);
    const int price = tennis->getHealCost();
    ASSERT_GT(price, 0);

    command(3, 1, Command::Heal);

    EXPECT_EQ(cost(), kStartingCost - price);
    EXPECT_EQ(game()->getSelectedStudent(), nullptr);
    EXPECT_FALSE(selectionBoxShown());
    // The picture is that of hara, who speaks, but the title comes from nakamura's profile.
    EXPECT_TRUE(skillBoxShows("Cuts/hara_action.png", skillName("nakamura")));
    EXPECT_TRUE(heard(SoundEffect::Resurrection));
    EXPECT_TRUE(smallBannerFrom(skillBanner("hara"), studentOnSeat(2, 2)->getPosition()))
        << "hara speaks the heal";
    engine::Sprite* glow = shownSprite("Others/effects/heal_hara_front_000.png");
    ASSERT_NE(glow, nullptr) << "the healing glow";
    EXPECT_EQ(glow->getPosition(), tennis->getPosition());
    EXPECT_EQ(tennis->getHP(), 0) << "held until the glow ends";

    ASSERT_TRUE(app->runUntil([tennis] { return tennis->getHP() > 0; }, 5.0));
    EXPECT_EQ(tennis->getHP(), tennis->getMaxHP());
}

TEST_F(StageCommandsTest, TheFirstHaraStandingSpeaksTheHeal) {
    ASSERT_TRUE(playClassroom());
    // Dropping a copy on (4, 0) gives the room two haras; the one on (2, 2) then faints, so the
    // banner has to start from the copy.
    dragCharacterToSeat(kHaraBox, 4, 0);
    Student* secondHara = studentOnSeat(4, 0);
    ASSERT_EQ(secondHara->getName(), "hara");
    faint(studentOnSeat(2, 2));
    faint(studentOnSeat(3, 1));
    runFrames(1);

    command(3, 1, Command::Heal);

    EXPECT_TRUE(smallBannerFrom(skillBanner("hara"), secondHara->getPosition()));
}

TEST_F(StageCommandsTest, AscensionPaysTheUpgradeAndRaisesTheStudentAStage) {
    ASSERT_TRUE(playClassroom([] {
        // The character's level in the player's data and the stage a student has reached in battle
        // are two values: two level-ups open the ascension, while getLevel() stays 0 until one is
        // carried out.
        player()->levelUpCharacter("tennis");
        player()->levelUpCharacter("tennis");
    }));
    Student* tennis = studentOnSeat(3, 1);
    // Kept from before the command, because getUpgradeCost() gives 0 once no further ascension is
    // open, as the last line shows.
    const int price = tennis->getUpgradeCost();
    ASSERT_GT(price, 0);

    command(3, 1, Command::Ascension);

    EXPECT_EQ(cost(), kStartingCost - price);
    EXPECT_EQ(game()->getSelectedStudent(), nullptr);
    EXPECT_TRUE(smallBannerFrom(skillBanner("ascension"), protagonist()->getPosition()));
    EXPECT_TRUE(heard(SoundEffect::Ascension));
    EXPECT_TRUE(skillBoxShows("Cuts/shujinkou_action.png", localised("skill_name_ascension")));
    ASSERT_TRUE(app->runUntil([tennis] { return !tennis->isAscending(); }, 10.0));
    EXPECT_EQ(tennis->getLevel(), 1);
    EXPECT_EQ(tennis->getUpgradeCost(), 0) << "the second ascension opens later";
}

TEST_F(StageCommandsTest, ReleasingACopyRefundsItAndEmptiesTheSeat) {
    ASSERT_TRUE(playClassroom());
    dragCharacterToSeat(kUmeharaBox, 2, 0);
    // The refund has to be asked of the copy while it sits there, and the balance read after the
    // copy was paid for; the release then adds the refund to it.
    const int refund = studentOnSeat(2, 0)->getSellCost();
    ASSERT_GT(refund, 0);
    const int before = cost();

    command(2, 0, Command::Release);

    EXPECT_EQ(cost(), before + refund);
    // An emptied seat still holds a student, the generic one, so studentOnSeat() does not give
    // nullptr here.
    EXPECT_EQ(studentOnSeat(2, 0)->getName(), "generic");
    EXPECT_EQ(game()->getSelectedStudent(), nullptr);
    EXPECT_FALSE(selectionBoxShown());
}

TEST_F(StageCommandsTest, ATouchOnTheSelectionBoxAwayFromItsButtonsClosesIt) {
    ASSERT_TRUE(playClassroom());
    tap(seatPoint(3, 1));
    ASSERT_TRUE(selectionBoxShown());

    // On the portrait, at the strip's left end.
    tap(engine::Vec2(65.f, 245.f));

    EXPECT_EQ(game()->getSelectedStudent(), nullptr);
    EXPECT_FALSE(selectionBoxShown());
    // The range circle stays in the scene graph and is hidden, so it can be found and asked after
    // the selection ends.
    EXPECT_FALSE(rangeCircle()->isVisible());
    EXPECT_FALSE(logged("Selected: Classroom")) << "the box takes the touch, not the floor below";
}

// How a skill is paid.
enum class Payment { ExoticMatter, FreeSkills, FreeSkillsWithMatter, FreePlay, FreePlayWithMatter, Item };

// `exoticMatter` is set before the stage is entered and `exoticMatterAfter` is compared right
// after the command; seat (3, 1) is tennis and (1, 0) the protagonist.
struct SkillCase {
    const char* name;
    int seatX;
    int seatY;
    Payment payment;
    int exoticMatter;
    int exoticMatterAfter;
};

class SkillCommandTest : public StageCommandsTest, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(SkillCommandTest, StartsTheStudentsUltimateOnceItIsPaid) {
    const SkillCase& skill = GetParam();
    ASSERT_TRUE(playClassroom([&] {
        setExoticMatter(skill.exoticMatter);
        // Both items are set, since tennis pays with tennis_item and the protagonist with the
        // flame item; in the other cases both are 0, so an item cannot stand in for the payment
        // under test.
        setCount("tennis_item", skill.payment == Payment::Item ? 1 : 0);
        setCount(kFlameItem, skill.payment == Payment::Item ? 1 : 0);
        player()->devSetFreePlay(skill.payment == Payment::FreePlay ||
                                 skill.payment == Payment::FreePlayWithMatter);
    }));
    if (skill.payment == Payment::FreeSkills || skill.payment == Payment::FreeSkillsWithMatter) {
        // As the skill lesson leaves it.
        game()->getMessagesBox()->freeSkills(true);
    }
    Student* student = studentOnSeat(skill.seatX, skill.seatY);
    const std::string key = student->getName();
    const std::string item = student->getSkillItem();

    command(skill.seatX, skill.seatY, skill.payment == Payment::Item ? Command::ItemSkill : Command::Skill);

    EXPECT_TRUE(logged("Using ultimate from " + key));
    EXPECT_EQ(player()->getCurrentExoticMatter(), skill.exoticMatterAfter);
    if (skill.payment == Payment::Item) {
        EXPECT_EQ(player()->getCurrentItems(item), 0) << item;
    }
    EXPECT_EQ(game()->getSelectedStudent(), nullptr);
    EXPECT_TRUE(
        skillBoxShows("Cuts/" + student->getImageName() + "_action.png", skillName(student->getImageName())));
    if (key == "shujinkou") {
        EXPECT_TRUE(bigBanner(skillBanner(key))) << "the protagonist's banner is the big one";
    } else {
        EXPECT_TRUE(smallBannerFrom(skillBanner(key), student->getPosition()));
    }
    // A skill paid with the protagonist's item shows on the toolbar's flame count.
    engine::Label* flames = countUnder(flameButtonPoint().x);
    // When tennis pays with its item the flame count stays at 1, when the protagonist does it
    // falls to 0, and in the other cases it is 0 throughout; the label has to agree each time.
    ASSERT_NE(flames, nullptr);
    EXPECT_EQ(flames->getString(), std::to_string(player()->getCurrentItems(kFlameItem)));
    EXPECT_EQ(bubbleText(), "");
}

// Tennis's skill costs 2 (5 to 3), the protagonist's 5 (5 to 0). Free skills leave the matter at
// 5, whereas free play still takes 2 of 5 and lets the skill pass at 0.
INSTANTIATE_TEST_SUITE_P(
    Payments, SkillCommandTest,
    ::testing::Values(SkillCase{"PaidWithExoticMatter", 3, 1, Payment::ExoticMatter, 5, 3},
                      SkillCase{"FreeSkillsSpareTheMatter", 3, 1, Payment::FreeSkillsWithMatter, 5, 5},
                      SkillCase{"FreeSkillsWithoutMatter", 3, 1, Payment::FreeSkills, 0, 0},
                      SkillCase{"FreePlaySpendsTheMatterThereIs", 3, 1, Payment::FreePlayWithMatter, 5, 3},
                      SkillCase{"FreePlayWithoutMatter", 3, 1, Payment::FreePlay, 0, 0},
                      SkillCase{"PaidWithTheItem", 3, 1, Payment::Item, 0, 0},
                      SkillCase{"TheProtagonistsWithExoticMatter", 1, 0, Payment::ExoticMatter, 5, 0},
                      SkillCase{"TheProtagonistsWithTheItem", 1, 0, Payment::Item, 0, 0}),
    caseName<SkillCase>);

// --- The toolbar's items ----------------------------------------------------------------------------

struct ItemCase {
    const char* name;
    const char* item;
    // Picks the button pressed and the effects expected: true for the flame, false for the shield.
    bool flame;
    int count;
    bool freePlay;
    int countAfter;
};

class ToolbarItemTest : public StageCommandsTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ToolbarItemTest, SpendsTheItemAndActs) {
    const ItemCase& use = GetParam();
    ASSERT_TRUE(playClassroom([&] {
        // With free play and a count of 0 the button still acts, and the count stays 0 and does
        // not go below.
        setCount(use.item, use.count);
        player()->devSetFreePlay(use.freePlay);
    }));
    const float buttonX = use.flame ? flameButtonPoint().x : shieldButtonPoint().x;

    tap(engine::Vec2(buttonX, 45.f));

    EXPECT_EQ(player()->getCurrentItems(use.item), use.countAfter);
    engine::Label* count = countUnder(buttonX);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), std::to_string(use.countAfter));
    // The count turns red at 0, also in free play, where the item still works.
    EXPECT_EQ(count->getTextColor(),
              use.countAfter == 0 ? engine::Color4B(255, 0, 0, 255) : engine::Color4B(255, 255, 255, 255));
    if (use.flame) {
        EXPECT_TRUE(logged("Using ultimate from shujinkou"));
        EXPECT_TRUE(skillBoxShows("Cuts/shujinkou_action.png", skillName("shujinkou")));
        EXPECT_TRUE(bigBanner(skillBanner("shujinkou")));
    } else {
        EXPECT_EQ(representative()->getShield(), kItemShield);
        // The shield shares the protagonist's cut-in picture with the flame but has its own title
        // and banner picture, and it must not start the ultimate.
        EXPECT_FALSE(logged("Using ultimate from shujinkou"));
        EXPECT_TRUE(skillBoxShows("Cuts/shujinkou_action.png", localised("skill_name_shield")));
        EXPECT_TRUE(bigBanner(skillBanner("shujinkou_2")));
    }
    EXPECT_EQ(bubbleText(), "");
}

INSTANTIATE_TEST_SUITE_P(Items, ToolbarItemTest,
                         ::testing::Values(ItemCase{"Flame", kFlameItem, true, 2, false, 1},
                                           ItemCase{"LastFlame", kFlameItem, true, 1, false, 0},
                                           ItemCase{"FlameInFreePlay", kFlameItem, true, 0, true, 0},
                                           ItemCase{"Shield", kShieldItem, false, 2, false, 1},
                                           ItemCase{"ShieldInFreePlay", kShieldItem, false, 0, true, 0}),
                         caseName<ItemCase>);

TEST_F(StageCommandsTest, TheContainerPaysOutWhatItHoldsAndEmpties) {
    ASSERT_TRUE(playClassroom([] {
        player()->unlockContainer();
        player()->setContainedCost(40);
    }));
    engine::Label* contained = countUnder(containerButtonPoint().x);
    ASSERT_NE(contained, nullptr);
    ASSERT_EQ(contained->getString(), "40");

    tap(containerButtonPoint());

    EXPECT_EQ(cost(), kStartingCost + 40);
    EXPECT_EQ(player()->getContainedCost(), 0);
    EXPECT_TRUE(heard(SoundEffect::FlaskContainer));
    // Looked up again instead of reusing the pointer, so the check holds whether or not the
    // toolbar kept the same label.
    contained = countUnder(containerButtonPoint().x);
    ASSERT_NE(contained, nullptr);
    EXPECT_EQ(contained->getString(), "0");
    EXPECT_EQ(bubbleText(), "");

    // Emptied for good: a second press is refused.
    runSeconds(1.5);
    tap(containerButtonPoint());
    // The 40 points paid once give 540, and the refused press must leave it at that.
    EXPECT_EQ(cost(), kStartingCost + 40);
    EXPECT_EQ(bubbleText(), localised("game_contained_cost_depleted"));
}

TEST_F(StageCommandsTest, TheItemsDoNothingBeforeTheBattleStarts) {
    // enterClassroom() stops short of the wait for the battle, so the taps fall while the intro is
    // still to finish.
    ASSERT_TRUE(enterClassroom([] {
        player()->unlockContainer();
        player()->setContainedCost(40);
    }));
    ASSERT_FALSE(game()->isStarted());

    for (const engine::Vec2& button : {flameButtonPoint(), shieldButtonPoint(), containerButtonPoint()})
        tap(button);
    // Asked again after the taps, so that all three surely came before the start; a battle begun
    // in between would make the counts below mean something else.
    ASSERT_FALSE(game()->isStarted());

    // Nothing here sets the counts, so 2 of each is what a new player owns.
    EXPECT_EQ(player()->getCurrentItems(kFlameItem), 2);
    EXPECT_EQ(player()->getCurrentItems(kShieldItem), 2);
    EXPECT_EQ(player()->getContainedCost(), 40);
    EXPECT_EQ(cost(), kStartingCost);
    EXPECT_FALSE(logged("Using ultimate from shujinkou"));
    EXPECT_EQ(representative()->getShield(), 0);
    // Presses before the start are passed over without a bubble, unlike the refusals during the
    // battle.
    EXPECT_EQ(bubbleText(), "");
}

TEST_F(StageCommandsTest, WhileTheProtagonistIsDownTheItemsAreRefusedButTheSelectionBoxStillWorks) {
    ASSERT_TRUE(playClassroom([] {
        player()->unlockContainer();
        player()->setContainedCost(40);
    }));
    // The copy takes its seat before the protagonist faints, so that there is one to release
    // during the freeze; the balance is read once it has been paid for.
    dragCharacterToSeat(kUmeharaBox, 2, 0);
    const int costBefore = cost();
    faint(protagonist());
    ASSERT_TRUE(game()->isFrozen());

    for (const engine::Vec2& button : {flameButtonPoint(), shieldButtonPoint(), containerButtonPoint()})
        tap(button);

    // One line for each button: here the refusal goes to the log, and the bubble stays empty.
    EXPECT_EQ(app->countLogged("No actions can be performed while frozen"), 3u);
    EXPECT_EQ(player()->getCurrentItems(kFlameItem), 2);
    EXPECT_EQ(player()->getCurrentItems(kShieldItem), 2);
    EXPECT_EQ(player()->getContainedCost(), 40);
    EXPECT_EQ(cost(), costBefore);
    EXPECT_EQ(representative()->getShield(), 0);
    EXPECT_EQ(bubbleText(), "");

    const int refund = studentOnSeat(2, 0)->getSellCost();
    command(2, 0, Command::Release);
    EXPECT_EQ(studentOnSeat(2, 0)->getName(), "generic");
    EXPECT_EQ(cost(), costBefore + refund);
    ASSERT_TRUE(game()->isFrozen()) << "all of it while the protagonist was down";
}

TEST_F(StageCommandsTest, PauseAndSpeedAnswerBeforeTheStartAndWhileTheProtagonistIsDown) {
    ASSERT_TRUE(enterClassroom());
    engine::Director* director = engine::Director::getInstance();
    const auto pauseAndResume = [&] {
        tap(pauseButtonPoint());
        EXPECT_TRUE(director->isPaused());
        EXPECT_TRUE(isShown(game()->getPauseBox()));
        // The menu has to answer taps while the director is paused, since its own entry is what
        // ends the pause.
        ASSERT_TRUE(tapText(localised("pause_menu_continue")));
        EXPECT_FALSE(director->isPaused());
    };

    ASSERT_FALSE(game()->isStarted());
    tap(speedButtonPoint());
    // The speed chosen during the intro is kept when the battle starts, so the next press, made
    // after the faint, goes from fast back to normal.
    EXPECT_EQ(game()->getSpeed(), GameSpeed::Fast);
    pauseAndResume();
    ASSERT_FALSE(game()->isStarted());

    ASSERT_TRUE(runUntilStarted());
    faint(protagonist());
    ASSERT_TRUE(game()->isFrozen());
    tap(speedButtonPoint());
    EXPECT_EQ(game()->getSpeed(), GameSpeed::Normal) << "back from fast without the acceleration";
    pauseAndResume();
    // The pause and the freeze are separate states: resuming ends the first and must leave the
    // second in place.
    EXPECT_TRUE(game()->isFrozen());
}

}  // namespace
}  // namespace velmora_test
