// The selected student's panel: where its parts stand, what keeps a student from taking commands, the
// rules for each command button's visibility, value and picture, and the hooks its touches raise.

#include "battle_ui/selection_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "data/game_control.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/ui/layout.h"
#include "services/language_manager.h"
#include "strip_boxes_fixture.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace {

using velmora_testing::isShown;
using velmora_testing::worldBounds;

// Enough for every price of the shipped roster.
constexpr int kPlenty = 100000;

// Puts one box in the strip and gives the tests short ways to read its buttons. The tests change a
// student, a switch or the funds, then call setStudent, which is the step that brings the box up
// to date.
class SelectionBoxTest : public StripBoxesTest {
  protected:
    void SetUp() override {
        StripBoxesTest::SetUp();
        // Every ascension open, so that upgrades are offered.
        GameControl::getInstance()->devSetMaxLevel(true);
        box_ = SelectionBox::create(engine::Size(kStripWidth, kStripHeight));
        ASSERT_NE(box_, nullptr);
        // The box receives the addresses of the three flags, not their values. A test can
        // therefore flip a member later, and the next setStudent follows it. True means that the
        // feature is off.
        box_->linkSwitches(&skillsOff_, &ascensionOff_, &ressingOff_);
        placeAsStrip(box_);
    }

    // Returns the button whether it is shown or not, so a test can also look at one that is
    // hidden.
    ActionButton* button(Command command) const { return commandButton(box_, command); }
    bool shown(Command command) const { return isShown(button(command)); }
    // The class name is needed: this function hides the inherited one of the same name, and an
    // unqualified call with a box would not compile.
    std::vector<Command> shownCommands() const { return StripBoxesTest::shownCommands(box_); }
    // The picture and value of a command's button.
    bool pictures(Command command, const std::string& frame) const {
        // Takes the bare frame name, so "heal_on" is compared with Interface/buttons/heal_on.png.
        return shows(button(command)->picture, "Interface/buttons/" + frame + ".png");
    }
    // Reads the label itself and does not ask whether the button is shown.
    std::string value(Command command) const { return button(command)->valueLabel->getString(); }

    // A fainted student of the shipped roster.
    Student* fainted(const std::string& name) {
        Student* student = seat(name);
        // Zero hit points are what makes a student count as fainted in these tests.
        student->setHP(0, false);
        return student;
    }

    SelectionBox* box_ = nullptr;
    // Each flag starts as false, so every command is allowed until a test switches one off.
    bool skillsOff_ = false;
    bool ascensionOff_ = false;
    bool ressingOff_ = false;
};

TEST_F(SelectionBoxTest, PortraitOnTheLeftAndFiveButtonsInARowRightOfIt) {
    // After the student come the cost points, the exotic matter and whether Hara is up. Plenty of
    // both leaves the student's own state to decide what is offered.
    box_->setStudent(seat("umehara"), kPlenty, kPlenty, true);
    step();

    EXPECT_EQ(box_->getBackGroundColorType(), engine::Layout::BackGroundColorType::GRADIENT);
    EXPECT_EQ(box_->getBackGroundStartColor(), engine::Color3B::black());
    EXPECT_EQ(box_->getBackGroundEndColor(), engine::Color3B(117, 112, 108));
    EXPECT_EQ(box_->getBackGroundColorOpacity(), 153);
    EXPECT_EQ(velmora_testing::findAllOfType<engine::DrawNode>(box_).size(), 1u);

    auto* portrait = velmora_testing::findFirstOfType<engine::Sprite>(box_);
    ASSERT_NE(portrait, nullptr);
    EXPECT_TRUE(shows(portrait, "Portraits/Medium/umehara.png"));
    const engine::Rect picture = worldBounds(portrait);
    EXPECT_FLOAT_EQ(picture.getMinX(), 0.f);
    EXPECT_FLOAT_EQ(picture.getMinY(), kStripY);
    EXPECT_FLOAT_EQ(picture.size.height, kStripHeight);
    // The portrait is as wide as the strip is high. That square sets where the space for the
    // buttons begins.
    EXPECT_FLOAT_EQ(picture.size.width, kStripHeight);

    // The space right of the square portrait is 510 wide; its middle is at 385.
    const struct {
        // The two skill buttons carry no title of their own, because one label with the skill's
        // name serves both.
        Command command;
        float x;
        std::string title;
    } expected[] = {{Command::Heal, 205.f, text("selection_heal_button")},
                    {Command::Ascension, 295.f, text("selection_ascension_button")},
                    {Command::Release, 385.f, text("selection_release_button")},
                    {Command::Skill, 475.f, ""},
                    {Command::ItemSkill, 565.f, ""}};
    // The centres are 90 apart and each button is 90 wide, so they touch without a gap. Together
    // they take 450 of the 510, which leaves 30 on each side: the first starts at 160, the last
    // ends at 610.
    for (const auto& e : expected) {
        SCOPED_TRACE(e.x);
        ActionButton* shownButton = button(e.command);
        ASSERT_NE(shownButton, nullptr);
        const engine::Rect bounds = worldBounds(shownButton);
        EXPECT_FLOAT_EQ(bounds.getMidX(), e.x);
        EXPECT_FLOAT_EQ(bounds.getMidY(), kStripY + 65.f);
        EXPECT_EQ(bounds.size, engine::Size(90.f, 120.f));
        EXPECT_EQ(shownButton->titleLabel->getString(), e.title);
    }

    // A healthy student takes no heal; the rest are offered, with the skill's name between the skill
    // buttons, 13 above their lower edge; no status text.
    EXPECT_EQ(shownCommands(), (std::vector<Command>{Command::Ascension, Command::Release, Command::Skill,
                                                     Command::ItemSkill}));
    EXPECT_EQ(shownTexts(box_), std::vector<std::string>{profileSkillName("umehara")});
    engine::Label* skillName = labelShowing(box_, profileSkillName("umehara"));
    ASSERT_NE(skillName, nullptr);
    // 520 is midway between the skill buttons at 475 and 565. A button 120 high around 65 has its
    // lower edge at 5, and 13 more gives 18.
    EXPECT_EQ(skillName->convertToWorldSpace(skillName->getAnchorPointInPoints()),
              engine::Vec2(520.f, kStripY + 18.f));
    EXPECT_TRUE(skillName->isOutlineEnabled());
    EXPECT_FLOAT_EQ(skillName->getOutlineWidth(), 1.f);
}

TEST_F(SelectionBoxTest, TheClassRepresentativeShowsOnlyHerHitPoints) {
    // Even with plenty of everything she gets no command buttons, and the hit points take their
    // place.
    Student* nakamura = seat("nakamura", true);
    nakamura->setHP(7, false);
    box_->setStudent(nakamura, kPlenty, kPlenty, true);
    step();

    EXPECT_TRUE(shownCommands().empty());
    EXPECT_EQ(shownTexts(box_), std::vector<std::string>{"HP:7/10"});
    engine::Label* status = labelShowing(box_, "HP:7/10");
    // The middle of the space right of the portrait, where the release button stands for other
    // students.
    EXPECT_EQ(status->convertToWorldSpace(status->getAnchorPointInPoints()),
              engine::Vec2(385.f, kStripY + 65.f));
    EXPECT_EQ(status->getFontName(), LanguageManager::getInstance()->getFontName(FontType::Interface));
    EXPECT_FLOAT_EQ(status->getFontSize(), 40.f);
    EXPECT_TRUE(
        shows(velmora_testing::findFirstOfType<engine::Sprite>(box_), "Portraits/Medium/nakamura.png"));
}

// keepBusy puts the student into the state under test, and statusKey names the text the panel must
// then show.
struct BusyCase {
    std::string name;
    std::function<void(Student*)> keepBusy;
    std::string statusKey;
};

// GoogleTest calls this to describe a parameter. Without it, a failure would print the raw bytes
// of the struct.
void PrintTo(const BusyCase& c, std::ostream* out) {
    *out << c.name;
}

// Joins the strip fixture with the parameter, so one test body can use both the helpers and
// GetParam. The other parameterised suites below are built the same way.
class SelectionBoxBusyTest : public SelectionBoxTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(SelectionBoxBusyTest, SaysWhatKeepsTheStudentBusyInsteadOfCommands) {
    Student* student = seat("umehara");
    // The state is set before the student is handed over, because setStudent is where the box
    // reads it.
    GetParam().keepBusy(student);
    box_->setStudent(student, kPlenty, kPlenty, true);
    step();
    EXPECT_TRUE(shownCommands().empty());
    // The list has to match exactly, so the skill's name must be gone as well while the status is
    // shown.
    EXPECT_EQ(shownTexts(box_), std::vector<std::string>{text(GetParam().statusKey.c_str())});
}

// Frozen says so before a running ultimate, and a running ultimate before an ascension.
INSTANTIATE_TEST_SUITE_P(Busy, SelectionBoxBusyTest,
                         ::testing::Values(BusyCase{"Frozen", [](Student* s) { s->setFrozen(true); },
                                                    "selection_frozen"},
                                           BusyCase{"UsingItsUltimate", [](Student* s) { s->useUltimate(); },
                                                    "selection_performing_ulti"},
                                           BusyCase{"Ascending", [](Student* s) { s->levelUp(true); },
                                                    "selection_performing_ascension"},
                                           BusyCase{"FrozenDuringItsUltimate",
                                                    [](Student* s) {
                                                        // Both states are set before the box sees the
                                                        // student, so the case tests which of the two texts
                                                        // wins.
                                                        s->useUltimate();
                                                        s->setFrozen(true);
                                                    },
                                                    "selection_frozen"},
                                           BusyCase{"UsingItsUltimateWhileAscending",
                                                    [](Student* s) {
                                                        s->levelUp(true);
                                                        s->useUltimate();
                                                    },
                                                    "selection_performing_ulti"}),
                         velmora_test::caseName<BusyCase>);

TEST_F(SelectionBoxTest, CommandsComeBackOnceTheStudentIsFree) {
    Student* student = seat("umehara");
    student->setFrozen(true);
    box_->setStudent(student, kPlenty, kPlenty, true);
    // The thaw is followed by another setStudent, which has to remove the status text as well as
    // bring the buttons back.
    student->setFrozen(false);
    box_->setStudent(student, kPlenty, kPlenty, true);
    step();
    EXPECT_EQ(shownCommands(), (std::vector<Command>{Command::Ascension, Command::Release, Command::Skill,
                                                     Command::ItemSkill}));
    EXPECT_EQ(shownTexts(box_), std::vector<std::string>{profileSkillName("umehara")});
}

// Shared by the heal and the ascension tests. Each of them adds costOverPrice to its own price, so
// 0 is exactly enough and -1 is one point short.
struct PriceCase {
    std::string name;
    bool faint;
    // The cost points held, relative to the price.
    int costOverPrice;
    // The cases for heal vary this. Those for ascension leave it true.
    bool haraAlive;
    // Stands for the switch of the command under test: resurrection for heal, ascension for
    // ascension.
    bool switchedOff;
    // Empty: the button is hidden.
    std::string picture;
};

void PrintTo(const PriceCase& c, std::ostream* out) {
    *out << c.name;
}

class SelectionBoxHealTest : public SelectionBoxTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(SelectionBoxHealTest, HealIsOfferedForAFaintedStudentAndLitWhenAffordableWithHaraUp) {
    const PriceCase& c = GetParam();
    Student* student = c.faint ? fainted("tennis") : seat("tennis");
    // Set before setStudent, as a switch takes effect when the box is next updated.
    ressingOff_ = c.switchedOff;
    // Half of the 60 the tennis player cost, in the shipped rules.
    constexpr int price = 30;
    // With a price of 30 the cases hold 30, 29 or 1030 points. Exotic matter is plentiful
    // throughout, so it cannot be what turns the button off.
    box_->setStudent(student, price + c.costOverPrice, kPlenty, c.haraAlive);
    step();
    // An empty picture in the case means hidden, so one comparison covers both outcomes. The early
    // return then skips the value and picture of a button nobody sees.
    ASSERT_EQ(shown(Command::Heal), !c.picture.empty());
    if (c.picture.empty()) return;
    // The price is shown even when the player cannot pay it; the picture alone tells the
    // difference.
    EXPECT_EQ(value(Command::Heal), "30");
    EXPECT_TRUE(pictures(Command::Heal, c.picture));
}

// HaraFainted holds 1030 points and still gets the unlit button, which separates her state from
// the price. The last two cases hide the button altogether.
INSTANTIATE_TEST_SUITE_P(Heal, SelectionBoxHealTest,
                         ::testing::Values(PriceCase{"JustAffordable", true, 0, true, false, "heal_on"},
                                           PriceCase{"OnePointShort", true, -1, true, false, "heal_off"},
                                           PriceCase{"HaraFainted", true, 1000, false, false, "heal_off"},
                                           PriceCase{"ResurrectionDisabled", true, 1000, true, true, ""},
                                           PriceCase{"NotFainted", false, 1000, true, false, ""}),
                         velmora_test::caseName<PriceCase>);

class SelectionBoxAscensionTest : public SelectionBoxTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(SelectionBoxAscensionTest, AscensionIsLitForAStandingStudentThatCanPayForIt) {
    const PriceCase& c = GetParam();
    Student* student = c.faint ? fainted("tennis") : seat("tennis");
    ascensionOff_ = c.switchedOff;
    // Tennis ascends to its second stage for 90.
    box_->setStudent(student, 90 + c.costOverPrice, kPlenty, c.haraAlive);
    step();
    ASSERT_EQ(shown(Command::Ascension), !c.picture.empty());
    if (c.picture.empty()) return;
    EXPECT_EQ(value(Command::Ascension), "90");
    EXPECT_TRUE(pictures(Command::Ascension, c.picture));
}

// A fainted student keeps the button but unlit, even with 1090 points. It disappears when
// ascension is switched off.
INSTANTIATE_TEST_SUITE_P(Ascension, SelectionBoxAscensionTest,
                         ::testing::Values(PriceCase{"JustAffordable", false, 0, true, false, "ascension_on"},
                                           PriceCase{"OnePointShort", false, -1, true, false,
                                                     "ascension_off"},
                                           PriceCase{"Fainted", true, 1000, true, false, "ascension_off"},
                                           PriceCase{"AscensionDisabled", false, 1000, true, true, ""}),
                         velmora_test::caseName<PriceCase>);

TEST_F(SelectionBoxTest, NoAscensionIsOfferedAtTheLastStage) {
    // The student is seated at its last stage, and no amount of points brings the button back. It
    // is hidden here, not merely unlit.
    box_->setStudent(seat("tennis", false, 2), kPlenty, kPlenty, true);
    step();
    EXPECT_FALSE(shown(Command::Ascension));
}

TEST_F(SelectionBoxTest, ReleaseShowsTheSellPriceOnlyWhenThereIsOne) {
    Student* copied = seat("tennis");
    // Handed over with no cost points and no exotic matter, since releasing a student costs
    // neither.
    box_->setStudent(copied, 0, 0, true);
    step();
    ASSERT_TRUE(shown(Command::Release));
    // Four fifths of the 60 it cost, in the shipped rules.
    EXPECT_EQ(value(Command::Release), "48");
    EXPECT_TRUE(pictures(Command::Release, "release_on"));

    // A student the stage seated is not for sale.
    Student* fixed = seat("shujinkou", true);
    box_->setStudent(fixed, kPlenty, kPlenty, true);
    step();
    ASSERT_TRUE(shown(Command::Release));
    // The button stays in its place with an empty value and the unlit picture, unlike heal or
    // ascension, which disappear when they do not apply.
    EXPECT_EQ(value(Command::Release), "");
    EXPECT_TRUE(pictures(Command::Release, "release_off"));
}

// The skill is judged by the matter held and the item by how many are left, so the cases vary the
// two separately.
struct SkillCase {
    std::string name;
    bool faint;
    // Exotic matter held, relative to the skill's cost.
    int matterOverCost;
    // Shown after the slash in the item's value: three items read 1/3.
    int items;
    std::string skillPicture;
    bool itemInGray;
};

void PrintTo(const SkillCase& c, std::ostream* out) {
    *out << c.name;
}

class SelectionBoxSkillTest : public SelectionBoxTest, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(SelectionBoxSkillTest, SkillLitByExoticMatterAndItemInColourWhileOneIsLeft) {
    const SkillCase& c = GetParam();
    Student* student = c.faint ? fainted("miriota") : seat("miriota");
    // The items must be in stock before setStudent reads the count. Adding none has to succeed
    // too, for the case with no item left.
    ASSERT_TRUE(GameControl::getInstance()->addItems("miriota_item", c.items));
    // Miriota's skill costs 4 exotic matter.
    box_->setStudent(student, kPlenty, 4 + c.matterOverCost, true);
    step();
    ASSERT_TRUE(shown(Command::Skill));
    ASSERT_TRUE(shown(Command::ItemSkill));
    EXPECT_EQ(value(Command::Skill), "4");
    EXPECT_TRUE(pictures(Command::Skill, c.skillPicture));
    EXPECT_EQ(value(Command::ItemSkill), "1/" + std::to_string(c.items));
    EXPECT_TRUE(pictures(Command::ItemSkill, "miriota_item"));
    // The same picture is used whether the item can be used or not, so the grey is the one sign of
    // it. The frame check above would pass either way.
    EXPECT_EQ(drawnInGray(button(Command::ItemSkill)->picture), c.itemInGray);
}

// OneShort has 3 of the 4 exotic matter and yet keeps its item in colour, as the item does not
// depend on matter. Fainted turns both off although matter and items are there.
INSTANTIATE_TEST_SUITE_P(Skills, SelectionBoxSkillTest,
                         ::testing::Values(SkillCase{"JustAffordable", false, 0, 1, "skill_on", false},
                                           SkillCase{"OneShort", false, -1, 3, "skill_off", false},
                                           SkillCase{"NoItemLeft", false, 0, 0, "skill_on", true},
                                           SkillCase{"Fainted", true, 10, 3, "skill_off", true}),
                         velmora_test::caseName<SkillCase>);

TEST_F(SelectionBoxTest, TheItemPictureTakesItsColourBackWhenAnItemArrives) {
    Student* student = seat("miriota");
    box_->setStudent(student, kPlenty, kPlenty, true);
    // No item has been added yet, so the picture starts out grey and the check at the end sees a
    // real change.
    ASSERT_TRUE(drawnInGray(button(Command::ItemSkill)->picture));
    ASSERT_TRUE(GameControl::getInstance()->addItems("miriota_item", 1));
    box_->setStudent(student, kPlenty, kPlenty, true);
    EXPECT_FALSE(drawnInGray(button(Command::ItemSkill)->picture));
}

TEST_F(SelectionBoxTest, DisabledSkillsHideBothSkillButtonsAndTheName) {
    skillsOff_ = true;
    // A fainted student would be offered all five commands, so the three that remain show exactly
    // what the switch takes away.
    Student* tennis = fainted("tennis");
    box_->setStudent(tennis, kPlenty, kPlenty, true);
    step();
    EXPECT_EQ(shownCommands(), (std::vector<Command>{Command::Heal, Command::Ascension, Command::Release}));
    EXPECT_TRUE(shownTexts(box_).empty());

    // Flipping the flag changes nothing on screen until the next setStudent.
    skillsOff_ = false;
    box_->setStudent(tennis, kPlenty, kPlenty, true);
    EXPECT_TRUE(shown(Command::Skill));
    EXPECT_EQ(shownTexts(box_), std::vector<std::string>{profileSkillName("tennis")});
}

TEST_F(SelectionBoxTest, ALongSkillNameIsScaledDownToTheSkillButtonsSpan) {
    // Replaced before the student is seated, so that the long name is in place when the box asks
    // for it.
    GameControl::getInstance()->student_profiles["tennis"].skill_name = "An Extraordinarily Long Tennis Move";
    Student* tennis = seat("tennis");
    box_->setStudent(tennis, kPlenty, kPlenty, true);
    engine::Label* name = labelShowing(box_, "An Extraordinarily Long Tennis Move");
    ASSERT_NE(name, nullptr);
    EXPECT_LT(name->getScaleX(), 1.f);
    // The skill buttons are 90 wide each, so the name may take 180. The scaled width has to fill
    // that span, not merely fit into it.
    EXPECT_NEAR(shownWidth(name), 180.f, 0.01f);

    // The next student's shorter name is shown at its own size.
    box_->setStudent(seat("umehara"), kPlenty, kPlenty, true);
    // The same label now carries the new name. Its scale has to go back to 1, or the short name
    // would appear shrunk by the long one before it.
    EXPECT_EQ(name->getString(), profileSkillName("umehara"));
    EXPECT_LT(name->getContentSize().width, 180.f);
    EXPECT_FLOAT_EQ(name->getScaleX(), 1.f);
}

class SelectionBoxHookTest : public SelectionBoxTest, public ::testing::WithParamInterface<CommandHook> {};

TEST_P(SelectionBoxHookTest, ATapOnAButtonRaisesItsHookAlone) {
    std::vector<std::string> raised;
    // Every hook writes its name into one list, so a wrong or repeated call shows up beside the
    // expected one.
    recordHooks(box_->commands, raised);
    // A fainted student is offered every command.
    box_->setStudent(fainted("tennis"), kPlenty, kPlenty, true);
    step();
    // All five buttons must be there before the tap, or a hook could be silent because its button
    // was hidden.
    ASSERT_EQ(shownCommands().size(), 5u);

    tapCentreOf(button(GetParam().command));
    // A list with exactly one name means that the hook ran once and that no other recorded hook
    // ran with it.
    EXPECT_EQ(raised, std::vector<std::string>{GetParam().name});
}

INSTANTIATE_TEST_SUITE_P(Hooks, SelectionBoxHookTest, ::testing::ValuesIn(kCommandHooks),
                         velmora_test::caseName<CommandHook>);

TEST_F(SelectionBoxTest, ATapOnThePanelAwayFromTheButtonsCloses) {
    int closed = 0;
    int skill = 0;
    box_->commands.close = [&closed] { ++closed; };
    box_->commands.skill = [&skill] { ++skill; };
    // Hides the skill button, so a tap on its place can be tested while its hook is still set.
    skillsOff_ = true;
    box_->setStudent(seat("tennis"), kPlenty, kPlenty, true);
    step();

    // The portrait is 130 wide from the left edge, so x 60 lies on it.
    tap(engine::Vec2(60.f, kStripY + 65.f));  // on the portrait
    EXPECT_EQ(closed, 1);
    // Where the hidden skill button stands, the panel takes the touch.
    tap(engine::Vec2(475.f, kStripY + 65.f));
    EXPECT_EQ(closed, 2);
    // The hook was set all along. It stayed silent because a hidden button must not take touches.
    EXPECT_EQ(skill, 0);
    // Above the strip nothing is touched.
    tap(engine::Vec2(300.f, kStripY + kStripHeight + 5.f));
    // The tap was 5 points above the upper edge of the strip, so the count stays at the 2 from
    // before.
    EXPECT_EQ(closed, 2);
}

TEST_F(SelectionBoxTest, WithoutHooksATapDoesNothing) {
    // The test sets no hook, and a fainted student has all five buttons on show, so each tap below
    // meets a visible button with nothing behind it.
    box_->setStudent(fainted("tennis"), kPlenty, kPlenty, true);
    step();
    const std::vector<Command> commands = shownCommands();
    const std::vector<std::string> texts = shownTexts(box_);
    std::vector<std::string> values;
    // Taken before the taps, in the order of kCommands, so that the loop at the end can compare by
    // index.
    for (Command command : kCommands) values.push_back(value(command));

    for (Command command : kCommands) tapCentreOf(button(command));
    tap(engine::Vec2(60.f, kStripY + 65.f));
    // The box stays as it was: shown, with the same buttons, values and texts.
    EXPECT_TRUE(isShown(box_));
    EXPECT_EQ(shownCommands(), commands);
    EXPECT_EQ(shownTexts(box_), texts);
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(value(kCommands[i]), values[i]) << ::testing::PrintToString(kCommands[i]);
    }
}

}  // namespace
