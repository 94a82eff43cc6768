// The battle's messages strip: one box at a time by priority, the timing of each box, the selection and
// status boxes updated in place and kept for the whole battle, the switches and hooks handed to the
// selection box; and the cut-in and dialogue boxes it shows.

#include "battle_ui/messages_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "battle_ui/damage_box.h"
#include "battle_ui/selection_box.h"
#include "battle_ui/skill_box.h"
#include "battle_ui/status_box.h"
#include "data/game_control.h"
#include "services/language_manager.h"
#include "story/dialogue_box.h"
#include "strip_boxes_fixture.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace {

using velmora_testing::isShown;
using velmora_testing::worldBounds;

// The kinds of box by the strip's priority, lowest first: a box takes the strip from any box before it.
constexpr BoxType kTypes[] = {BoxType::Damage, BoxType::Skill, BoxType::Dialogue, BoxType::Selection,
                              BoxType::Status};
// An amount far above the prices met in these tests (50 and 60), for cases where affordability
// must not matter.
constexpr int kPlenty = 100000;

// The index in `kTypes` is the priority: Damage is 0, Skill 1, Dialogue 2, Selection 3 and Status
// 4. `BoxType::None` is not in the table and would come out as 5, above them all, so pass only
// kinds from the table.
int rank(BoxType type) {
    return static_cast<int>(std::find(std::begin(kTypes), std::end(kTypes), type) - std::begin(kTypes));
}

// These strings must equal what `getTypeName()` returns for each box, because `shownBoxes` and
// `boxOfKind` compare against node type names. They also become part of the parameterised test
// names, where only letters, digits and underscores are suitable.
const char* typeName(BoxType type) {
    switch (type) {
        case BoxType::Damage:
            return "DamageBox";
        case BoxType::Skill:
            return "SkillBox";
        case BoxType::Dialogue:
            return "DialogueBox";
        case BoxType::Selection:
            return "SelectionBox";
        case BoxType::Status:
            return "StatusBox";
        case BoxType::None:
            break;
    }
    return "none";
}

class MessagesBoxTest : public StripBoxesTest {
  protected:
    // The strip and the seated student are made only after the base fixture is up and the maximum
    // level is switched on. Tests can therefore use `strip_` and `student_` straight away, with
    // the strip still empty.
    void SetUp() override {
        StripBoxesTest::SetUp();
        GameControl::getInstance()->devSetMaxLevel(true);
        strip_ = MessagesBox::create();
        ASSERT_NE(strip_, nullptr);
        placeAsStrip(strip_);
        student_ = seat("tennis");
    }

    // Asks the strip for a box of that type, as the battle would.
    void show(BoxType type) {
        // Goes through the strip's public calls, so a request can be refused by priority just as
        // in play. The dialogue line is given a duration of 0, which keeps it up until it is
        // hidden, while the damage and skill boxes run out by themselves.
        switch (type) {
            case BoxType::Damage:
                strip_->showDamageBox("shujinkou");
                break;
            case BoxType::Skill:
                strip_->showSkillBox("umehara", SkillType::Skill, "");
                break;
            case BoxType::Dialogue:
                strip_->showDialogueBox("shujinkou", "Hold the line!", 0.f, PortraitPosition::Left);
                break;
            case BoxType::Selection:
                strip_->showSelectionBox(student_, kPlenty, kPlenty, true);
                break;
            case BoxType::Status:
                strip_->showStatusBox("umehara", kPlenty, kPlenty);
                break;
            case BoxType::None:
                break;
        }
    }

    // The boxes on screen in the strip, by kind (a cut-in may still be fading in).
    std::vector<std::string> shownBoxes() const {
        // A hidden box can stay a child of the strip for another 0.3 s, so children are filtered
        // by visibility. Opacity is not looked at: a cut-in counts from its first frame, when its
        // opacity is still 0.
        std::vector<std::string> names;
        for (engine::Node* child : strip_->getChildren()) {
            if (child->isVisible()) names.push_back(child->getTypeName());
        }
        return names;
    }
    // The strip's only box of that kind (shown or on its way out), or nothing.
    engine::Node* boxOfKind(const std::string& kind) const {
        // Walks all the children instead of stopping at the first match, so that a second box of
        // the same kind is reported as a failure. Hidden boxes waiting for removal are found as
        // well, which the lifetime tests depend on.
        engine::Node* found = nullptr;
        for (engine::Node* child : strip_->getChildren()) {
            if (child->getTypeName() != kind) continue;
            EXPECT_EQ(found, nullptr) << "two of " << kind;
            found = child;
        }
        return found;
    }
    // The cast relies on the type name matched by `boxOfKind`; with no such box the result is
    // null.
    SelectionBox* selection() const { return static_cast<SelectionBox*>(boxOfKind("SelectionBox")); }
    // The sprite directly in the box showing a cut-in picture.
    static engine::Sprite* cutOf(const engine::Node* box) {
        // The cast drops const only because the search takes a mutable node. A null box gives a
        // null sprite, so callers can pass the result of `boxOfKind` directly.
        return box ? velmora_testing::findFirstOfType<engine::Sprite>(const_cast<engine::Node*>(box))
                   : nullptr;
    }

    MessagesBox* strip_ = nullptr;
    Student* student_ = nullptr;
};

TEST_F(MessagesBoxTest, AStrip640By130AnchoredAtItsCornerFadingItsBoxesWithIt) {
    EXPECT_EQ(strip_->getContentSize(), engine::Size(640.f, 130.f));
    EXPECT_EQ(strip_->getAnchorPoint(), engine::Vec2(0.f, 0.f));
    EXPECT_TRUE(strip_->isCascadeOpacityEnabled());
    EXPECT_EQ(strip_->getShownType(), BoxType::None);
    EXPECT_TRUE(shownBoxes().empty());
    // All four switches must start off, as the later tests turn them on one by one and expect the
    // full set of commands before that.
    for (bool on : {strip_->skillsAreDisabled(), strip_->freeSkillsEnabled(), strip_->ascensionIsDisabled(),
                    strip_->ressingIsDisabled()}) {
        EXPECT_FALSE(on);
    }
    for (BoxType type : kTypes) {
        SCOPED_TRACE(typeName(type));
        // Empties the strip before each kind, so that each box is shown on its own and not as a
        // replacement for the previous one.
        strip_->clearCurrentBox();
        show(type);
        ASSERT_EQ(shownBoxes(), std::vector<std::string>{typeName(type)});
        EXPECT_EQ(strip_->getShownType(), type);
        EXPECT_EQ(boxOfKind(typeName(type))->getContentSize(), strip_->getContentSize());
    }
}

class MessagesBoxPriorityTest : public MessagesBoxTest,
                                public ::testing::WithParamInterface<std::tuple<BoxType, BoxType>> {};

// Runs for all 25 pairs of kinds, including a kind followed by itself. `shouldShowBox` is more
// than a question: when the asked kind ranks higher, it also clears the box on show.
TEST_P(MessagesBoxPriorityTest, AHigherBoxTakesTheStripAndALowerOneWaits) {
    const auto [shownType, askedType] = GetParam();
    show(shownType);
    ASSERT_EQ(strip_->getShownType(), shownType);

    // With Skill (1) on show, asking about Status (4) answers true and leaves the strip empty.
    // Asking about Damage (0) answers false and Skill stays. Asking about Skill again answers
    // true, yet the box on show is left alone.
    EXPECT_EQ(strip_->shouldShowBox(askedType), rank(askedType) >= rank(shownType));
    if (rank(askedType) > rank(shownType)) {
        EXPECT_TRUE(shownBoxes().empty());
        EXPECT_EQ(strip_->getShownType(), BoxType::None);
    } else {
        EXPECT_EQ(shownBoxes(), std::vector<std::string>{typeName(shownType)});
        EXPECT_EQ(strip_->getShownType(), shownType);
    }

    // Asking for the box itself: the higher (or the same) one shows, the lower one is refused.
    show(askedType);
    // In the higher case the strip was already emptied by `shouldShowBox`, in the others the first
    // box is still up. Either way exactly one box must be visible after the real request: Damage
    // then Dialogue ends with Dialogue, Dialogue then Damage also ends with Dialogue.
    const BoxType winner = rank(askedType) >= rank(shownType) ? askedType : shownType;
    EXPECT_EQ(shownBoxes(), std::vector<std::string>{typeName(winner)});
    EXPECT_EQ(strip_->getShownType(), winner);
}

INSTANTIATE_TEST_SUITE_P(Pairs, MessagesBoxPriorityTest,
                         ::testing::Combine(::testing::ValuesIn(kTypes), ::testing::ValuesIn(kTypes)),
                         [](const ::testing::TestParamInfo<std::tuple<BoxType, BoxType>>& pair) {
                             // Builds names such as `DamageBoxThenSkillBox`, which differ for
                             // every pair, as the test framework requires.
                             return std::string(typeName(std::get<0>(pair.param))) + "Then" +
                                    typeName(std::get<1>(pair.param));
                         });

// One row of the timing test. The whole life on screen is the hold plus 0.4 s of fades, so a hold
// of 0.5 s gives 0.9 s.
struct TimingCase {
    std::string name;
    BoxType type;
    // How long it stays fully shown between its two 0.2 s fades.
    float hold;
};

// GoogleTest picks this overload up by argument lookup and prints the row's name in failure
// messages instead of dumping its bytes.
void PrintTo(const TimingCase& c, std::ostream* out) {
    *out << c.name;
}

class MessagesBoxTimingTest : public MessagesBoxTest, public ::testing::WithParamInterface<TimingCase> {
  protected:
    // Damage and skill boxes have built-in times, so nothing is passed for them. A dialogue box is
    // given its total duration, fades included, which is why 0.4 s is added to the hold: 1.8 s
    // becomes 2.2 s.
    void showTimed() {
        switch (GetParam().type) {
            case BoxType::Damage:
                strip_->showDamageBox("nakamura");
                break;
            case BoxType::Skill:
                strip_->showSkillBox("shujinkou", SkillType::Copy, "");
                break;
            default:
                strip_->showDialogueBox("nakamura_worried", "......", GetParam().hold + 0.4f,
                                        PortraitPosition::Left);
                break;
        }
    }
};

TEST_P(MessagesBoxTimingTest, FadesInHoldsFadesOutThenLeavesTheStrip) {
    const float hold = GetParam().hold;
    const std::string kind = typeName(GetParam().type);
    showTimed();
    // Holding a reference keeps the box alive after the strip lets go of it, so its parent can
    // still be read at the end of the test.
    engine::RefPtr<engine::Node> box = boxOfKind(kind);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getOpacity(), 0);

    // The checkpoints for a hold of 0.5 s fall at 0.1, 0.25, 0.65 and 0.8 s. The fade in ends at
    // 0.2 s, the hold at 0.7 s and the fade out at 0.9 s, so each reading lies well inside its
    // phase. Half of 255 is about 127, with 2 allowed for frame rounding.
    run(0.1f);  // half way in
    EXPECT_NEAR(box->getOpacity(), 127, 2);
    run(0.15f);
    EXPECT_EQ(box->getOpacity(), 255);
    run(hold - 0.1f);  // the last frame of the hold
    EXPECT_EQ(box->getOpacity(), 255);
    run(0.15f);  // half way out
    EXPECT_NEAR(box->getOpacity(), 127, 2);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(strip_->getShownType(), GetParam().type);

    // Goes one frame past the end at 0.9 s for the shortest row, so that the end of the fade has
    // been processed when visibility is read.
    run(0.1f + kStep);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(strip_->getShownType(), BoxType::None);
    // Hidden, and still in the strip for 0.3 s.
    run(0.2f);
    EXPECT_EQ(box->getParent(), strip_);
    run(0.15f);
    EXPECT_EQ(box->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Boxes, MessagesBoxTimingTest,
                         ::testing::Values(TimingCase{"Damage", BoxType::Damage, 0.5f},
                                           TimingCase{"Skill", BoxType::Skill, 0.7f},
                                           // A 2.2 s line: 1.8 s between the fades.
                                           TimingCase{"Dialogue", BoxType::Dialogue, 1.8f}),
                         velmora_test::caseName<TimingCase>);

// A duration of 0 means no timed end: after 10 s the line is still fully opaque, and only
// `hideDialogueBox` takes it down. Hiding is immediate, with no fade out, but the box leaves the
// strip only after the 0.3 s delay.
TEST_F(MessagesBoxTest, ALineWithoutADurationStaysUntilHidden) {
    strip_->showDialogueBox("shujinkou", "Wait here.", 0.f, PortraitPosition::Right);
    engine::RefPtr<engine::Node> line = boxOfKind("DialogueBox");
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->isCascadeOpacityEnabled());
    run(10.f);
    EXPECT_EQ(line->getOpacity(), 255);
    EXPECT_EQ(shownBoxes(), std::vector<std::string>{"DialogueBox"});

    strip_->hideDialogueBox();
    EXPECT_TRUE(shownBoxes().empty());
    EXPECT_EQ(strip_->getShownType(), BoxType::None);
    run(0.35f);
    EXPECT_EQ(line->getParent(), nullptr);
}

TEST_F(MessagesBoxTest, ASecondBoxOfTheSameKindIsIgnoredWhileTheFirstShows) {
    strip_->showSkillBox("umehara", SkillType::Skill, "");
    run(0.5f);
    // The strip answers true to `shouldShowBox` for an equal kind, so it is `showSkillBox` itself
    // that must drop the repeat. The log count of 1 and the unchanged cut-in picture show that the
    // second request had no effect, and the damage box is refused for its lower rank.
    strip_->showSkillBox("tennis", SkillType::Skill, "");
    strip_->showDamageBox("shujinkou");
    EXPECT_EQ(log_.count("SHOWING SKILL"), 1);
    engine::RefPtr<engine::Node> first = boxOfKind("SkillBox");
    ASSERT_TRUE(first);
    EXPECT_TRUE(shows(cutOf(first), "Cuts/umehara_action.png"));
    EXPECT_EQ(boxOfKind("DamageBox"), nullptr);

    // The first keeps its own timing: gone 1.1 s after it came.
    run(0.55f);
    EXPECT_TRUE(first->isVisible());
    run(0.1f);
    EXPECT_FALSE(first->isVisible());
    strip_->showSkillBox("tennis", SkillType::Skill, "");
    EXPECT_EQ(log_.count("SHOWING SKILL"), 2);
    EXPECT_EQ(shownBoxes(), std::vector<std::string>{"SkillBox"});
}

TEST_F(MessagesBoxTest, ADamageBoxWaitsForTheSelectionButTheStatusBoxReplacesIt) {
    show(BoxType::Selection);
    strip_->showDamageBox("shujinkou");
    EXPECT_EQ(shownBoxes(), std::vector<std::string>{"SelectionBox"});
    EXPECT_EQ(boxOfKind("DamageBox"), nullptr);

    // Damage ranks below Selection, so the earlier request was refused without creating a box.
    // Once the selection is hidden the strip is free at once, even though the hidden box has not
    // been removed yet.
    strip_->hideSelectionBox();
    strip_->showDamageBox("shujinkou");
    engine::RefPtr<engine::Node> damage = boxOfKind("DamageBox");
    ASSERT_TRUE(damage);
    // The status box takes the strip in the middle of the damage box's life. The timed end of the
    // damage box, due 0.9 s after it was shown, falls within the next second and must not clear a
    // strip that now belongs to another box.
    strip_->showStatusBox("umehara", kPlenty, 0);
    EXPECT_EQ(shownBoxes(), std::vector<std::string>{"StatusBox"});
    EXPECT_EQ(strip_->getShownType(), BoxType::Status);
    // The damage box's own end does not take the status box away.
    run(1.f);
    EXPECT_EQ(shownBoxes(), std::vector<std::string>{"StatusBox"});
    EXPECT_EQ(damage->getParent(), nullptr);
}

TEST_F(MessagesBoxTest, TheSelectionIsUpdatedInPlaceAndKeptForTheNextSelection) {
    strip_->showSelectionBox(student_, kPlenty, kPlenty, true);
    // The held reference also makes the later pointer comparisons meaningful: while the old box is
    // alive, a new one cannot be given its address.
    engine::RefPtr<SelectionBox> box = selection();
    ASSERT_TRUE(box);
    strip_->showSelectionBox(seat("umehara"), kPlenty, kPlenty, true);
    EXPECT_EQ(selection(), box.get());
    EXPECT_TRUE(shows(velmora_testing::findFirstOfType<engine::Sprite>(box), "Portraits/Medium/umehara.png"));
    EXPECT_EQ(shownTexts(box), std::vector<std::string>{profileSkillName("umehara")});

    // Hidden at once, out of the strip 0.3 s later; hiding again changes nothing.
    strip_->hideSelectionBox();
    EXPECT_TRUE(shownBoxes().empty());
    run(0.2f);
    // The second hide comes 0.2 s into the 0.3 s removal delay. The box is gone at 0.35 s, so the
    // delay was not started afresh; a restarted one would have kept it until 0.5 s.
    strip_->hideSelectionBox();
    run(0.15f);
    EXPECT_EQ(box->getParent(), nullptr);

    // The same box comes back, and its buttons answer again.
    int released = 0;
    // The hook is set while the box is out of the strip. The tap must still reach it, which shows
    // that the returning box has working buttons and uses the strip's current commands.
    strip_->commands.release = [&released] { ++released; };
    strip_->showSelectionBox(student_, kPlenty, kPlenty, true);
    step();
    EXPECT_EQ(selection(), box.get());
    EXPECT_EQ(shownBoxes(), std::vector<std::string>{"SelectionBox"});
    tapCentreOf(commandButton(box, Command::Release));
    EXPECT_EQ(released, 1);
}

// Showing the box again must cancel its pending removal. It is hidden, then shown 0.2 s later,
// before the 0.3 s delay runs out; the following 0.5 s passes the moment when the old removal was
// due, and the box must still be in the strip.
TEST_F(MessagesBoxTest, ASelectionShownAgainBeforeItsRemovalStays) {
    show(BoxType::Selection);
    engine::RefPtr<SelectionBox> box = selection();
    strip_->hideSelectionBox();
    run(0.2f);
    show(BoxType::Selection);
    run(0.5f);
    EXPECT_EQ(box->getParent(), strip_);
    EXPECT_EQ(shownBoxes(), std::vector<std::string>{"SelectionBox"});
}

TEST_F(MessagesBoxTest, TheStatusBoxIsUpdatedInPlaceWhileDragging) {
    strip_->showStatusBox("umehara", 10, 0);
    engine::RefPtr<engine::Node> box = boxOfKind("StatusBox");
    ASSERT_TRUE(box);
    // The label is found once by its price, 50, and the same pointer is read after the next
    // update. An amount of 10 does not cover the price and colours it red, while 60 does and turns
    // it white, so the existing label must be recoloured and not replaced.
    engine::Label* price = labelShowing(box, "50");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getTextColor(), engine::Color4B(engine::Color3B::red(), 255));
    strip_->showStatusBox("umehara", 60, 0);
    EXPECT_EQ(boxOfKind("StatusBox"), box.get());
    EXPECT_EQ(price->getTextColor(), engine::Color4B(engine::Color3B::white(), 255));

    // The wait of 0.35 s outlasts the removal delay, so the next request has to bring the kept box
    // back into the strip. It then shows the new character's price of 60.
    strip_->hideStatusBox();
    run(0.35f);
    strip_->showStatusBox("tennis", 60, 0);
    EXPECT_EQ(boxOfKind("StatusBox"), box.get());
    EXPECT_NE(labelShowing(box, "60"), nullptr);
}

TEST_F(MessagesBoxTest, TheSwitchesReachTheSelectionBox) {
    // A student without HP is offered all five commands, so each switch has something to take
    // away.
    Student* fainted = seat("umehara");
    fainted->setHP(0, false);
    // Looks the box up again on each call, so the list is read from whatever selection box is in
    // the strip at that moment.
    const auto commands = [this] { return shownCommands(selection()); };
    strip_->showSelectionBox(fainted, kPlenty, kPlenty, true);
    step();
    EXPECT_EQ(commands().size(), 5u);

    strip_->disableSkills(true);
    strip_->disableAscension(true);
    strip_->disableRessing(true);
    // The switches are set on the strip and the box is then shown again to pick them up. With all
    // three on, only Release is left, as no switch covers it.
    strip_->showSelectionBox(fainted, kPlenty, kPlenty, true);
    EXPECT_EQ(commands(), std::vector<Command>{Command::Release});

    // Lifting the skills switch alone brings back both Skill and ItemSkill, so one switch governs
    // the two. The other two commands stay away, because the ascension and ressing switches are
    // still on.
    strip_->disableSkills(false);
    strip_->showSelectionBox(fainted, kPlenty, kPlenty, true);
    EXPECT_EQ(commands(), (std::vector<Command>{Command::Release, Command::Skill, Command::ItemSkill}));
    // Free skills change nothing on screen: the battle reads the switch when the skill is paid for.
    strip_->freeSkills(true);
    EXPECT_TRUE(strip_->freeSkillsEnabled());
}

TEST_F(MessagesBoxTest, TapsOnTheSelectionBoxRaiseTheBattlesHooks) {
    std::vector<std::string> raised;
    Student* fainted = seat("umehara");
    fainted->setHP(0, false);
    strip_->showSelectionBox(fainted, kPlenty, kPlenty, true);
    step();
    // Hooks installed after the box was built count too.
    recordHooks(strip_->commands, raised);

    // Taps follow the order of `kCommands`, and the hooks must be recorded in the same order, once
    // each. The last tap lands on the strip at half its height, away from the buttons, and raises
    // the close hook.
    for (Command command : kCommands) tapCentreOf(commandButton(selection(), command));
    tap(engine::Vec2(60.f, kStripY + 65.f));
    EXPECT_EQ(raised, (std::vector<std::string>{"heal", "ascension", "release", "skill", "item", "close"}));
}

TEST_F(MessagesBoxTest, ClearingHidesWhicheverBoxShows) {
    // No frame runs between the rounds, so clearing has to hide each box at once and not through a
    // fade. The extra call after the loop checks that clearing an empty strip is harmless.
    for (BoxType type : kTypes) {
        SCOPED_TRACE(typeName(type));
        show(type);
        ASSERT_EQ(strip_->getShownType(), type);
        strip_->clearCurrentBox();
        EXPECT_TRUE(shownBoxes().empty());
        EXPECT_EQ(strip_->getShownType(), BoxType::None);
    }
    strip_->clearCurrentBox();
    EXPECT_EQ(strip_->getShownType(), BoxType::None);
}

TEST_F(MessagesBoxTest, ADamageCutStandsInTheStripsLowerRightCorner) {
    strip_->showDamageBox("nakamura");
    engine::Sprite* cut = cutOf(boxOfKind("DamageBox"));
    ASSERT_TRUE(shows(cut, "Cuts/nakamura_damage.png"));
    const engine::Rect bounds = worldBounds(cut);
    // The right and bottom edges are compared in world space with the strip's own, so a picture
    // with empty space around its frame would still pass. The size limits check that it does not
    // reach beyond the strip.
    EXPECT_FLOAT_EQ(bounds.getMaxX(), kStripWidth);
    EXPECT_FLOAT_EQ(bounds.getMinY(), kStripY);
    EXPECT_LE(bounds.size.width, kStripWidth);
    EXPECT_LE(bounds.size.height, kStripHeight);
}

// A damage request with no picture must leave the strip free. If it claimed the strip with an
// invisible box, the shown type would no longer be None.
TEST_F(MessagesBoxTest, ACharacterWithoutADamageCutShowsNothing) {
    strip_->showDamageBox("generic");
    EXPECT_TRUE(shownBoxes().empty());
    EXPECT_EQ(strip_->getShownType(), BoxType::None);
    show(BoxType::Dialogue);
    EXPECT_EQ(strip_->getShownType(), BoxType::Dialogue);
}

// One row of the skill test. Exactly one of `textKey` and `profileOf` is filled. The picture need
// not belong to the character in `key`: a Copy by tennis shows the shujinkou cut, and the Heal row
// for hara takes its name from nakamura's profile.
struct SkillCase {
    std::string name;
    std::string key;
    SkillType type;
    std::string cut;
    // A text key, or the character whose profile names the skill.
    std::string textKey;
    std::string profileOf;
};

void PrintTo(const SkillCase& c, std::ostream* out) {
    *out << c.name;
}

class SkillBoxTest : public MessagesBoxTest, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(SkillBoxTest, ShowsTheCutInAndTheSkillsNameBesideIt) {
    const SkillCase& c = GetParam();
    strip_->showSkillBox(c.key, c.type, "");
    engine::Node* box = boxOfKind("SkillBox");
    ASSERT_NE(box, nullptr);
    run(0.3f);  // faded in
    engine::Sprite* cut = cutOf(box);
    ASSERT_TRUE(shows(cut, c.cut));
    EXPECT_FLOAT_EQ(worldBounds(cut).getMaxX(), kStripWidth);
    EXPECT_FLOAT_EQ(worldBounds(cut).getMinY(), kStripY);

    const std::string name = c.textKey.empty() ? profileSkillName(c.profileOf) : text(c.textKey.c_str());
    // Stops here when the text or the profile has no name, since an empty expected string would
    // make the label checks below meaningless.
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(shownTexts(box), std::vector<std::string>{name});
    engine::Label* label = labelShowing(box, name);
    // The label is centred at 192, which is 30% of the 640 strip, and half way up its 130 points.
    // With the width limit of 345.6, or 54% of the strip, the name reaches at most from 19.2 to
    // 364.8.
    EXPECT_EQ(label->convertToWorldSpace(label->getAnchorPointInPoints()),
              engine::Vec2(192.f, kStripY + 65.f));
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getFontName(), LanguageManager::getInstance()->getFontName(FontType::SkillName));
    EXPECT_FLOAT_EQ(label->getFontSize(), 40.f);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 255, 255, 255));
    EXPECT_FLOAT_EQ(label->getOutlineWidth(), 1.f);
    EXPECT_LE(shownWidth(label), 345.6f + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Types, SkillBoxTest,
                         ::testing::Values(SkillCase{"OwnSkill", "miriota", SkillType::Skill,
                                                     "Cuts/miriota_action.png", "", "miriota"},
                                           SkillCase{"Copy", "tennis", SkillType::Copy,
                                                     "Cuts/shujinkou_action.png", "skill_name_override", ""},
                                           SkillCase{"Ascension", "tennis", SkillType::Ascension,
                                                     "Cuts/shujinkou_action.png", "skill_name_ascension", ""},
                                           SkillCase{"Launch", "shujinkou", SkillType::Launch,
                                                     "Cuts/shujinkou_action.png", "skill_name_launch", ""},
                                           SkillCase{"Heal", "hara", SkillType::Heal, "Cuts/hara_action.png",
                                                     "", "nakamura"},
                                           SkillCase{"Shield", "shujinkou", SkillType::Shield,
                                                     "Cuts/shujinkou_action.png", "skill_name_shield", ""}),
                         velmora_test::caseName<SkillCase>);

TEST_F(MessagesBoxTest, ALongSkillNameIsScaledDownBesideTheCutIn) {
    // The profile is changed before the box is shown, since the box takes its text from there. The
    // name must shrink to exactly the limit and no further, so the shown width is compared with
    // 345.6 and not merely bounded by it.
    GameControl::getInstance()->student_profiles["suibu"].skill_name =
        "Fortissimo Of The Whole Brass Band Marching Through";
    strip_->showSkillBox("suibu", SkillType::Skill, "");
    engine::Label* name =
        labelShowing(boxOfKind("SkillBox"), "Fortissimo Of The Whole Brass Band Marching Through");
    ASSERT_NE(name, nullptr);
    EXPECT_LT(name->getScaleX(), 1.f);
    EXPECT_NEAR(shownWidth(name), 345.6f, 0.01f);
}

// One row of the dialogue layout test. Positions are in the box's own coordinates, so they do not
// depend on where the strip stands on screen.
struct LineCase {
    std::string name;
    float width;
    PortraitPosition position;
    // The portrait's lower corner, the text's anchor and place, and its wrapping width.
    engine::Vec2 portraitAnchor;
    float portraitX;
    engine::Vec2 textAnchor;
    float textX;
    float wrapWidth;
    engine::TextHAlignment alignment;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class DialogueBoxTest : public StripBoxesTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(DialogueBoxTest, PortraitAtOneSideAndTheLineBesideIt) {
    const LineCase& c = GetParam();
    // Created directly and not through the strip, because the strip has one width while the rows
    // also need a box 1000 points wide.
    DialogueBox* box =
        DialogueBox::create(engine::Size(c.width, kStripHeight), "nakamura", "Watch out!", c.position);
    ASSERT_NE(box, nullptr);
    placeAsStrip(box);
    EXPECT_TRUE(box->isClippingEnabled());
    EXPECT_EQ(box->getAnchorPoint(), engine::Vec2(0.f, 0.f));

    auto* portrait = velmora_testing::findFirstOfType<engine::Sprite>(box);
    ASSERT_TRUE(shows(portrait, "Portraits/Medium/nakamura.png"));
    EXPECT_EQ(portrait->getAnchorPoint(), c.portraitAnchor);
    EXPECT_EQ(portrait->getPosition(), engine::Vec2(c.portraitX, 0.f));

    engine::Label* line = labelShowing(box, "Watch out!");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getAnchorPoint(), c.textAnchor);
    EXPECT_NEAR(line->getPositionX(), c.textX, 0.01f);
    EXPECT_FLOAT_EQ(line->getPositionY(), 65.f);
    // The wrapping width is the text's share less 5% of the box. At 640 the share is 400 points
    // and the margin 32, leaving 368. At 1000 the share is capped at 700 and the margin is 50,
    // leaving 650, and the text starts at 300 instead of beside the portrait at 240.
    EXPECT_NEAR(line->getMaxLineWidth(), c.wrapWidth, 0.01f);
    EXPECT_EQ(line->getHorizontalAlignment(), c.alignment);
    EXPECT_EQ(line->getFontName(), LanguageManager::getInstance()->getFontName(FontType::Speech));
    EXPECT_FLOAT_EQ(line->getFontSize(), 30.f);
    EXPECT_FLOAT_EQ(line->getOutlineWidth(), 1.f);
}

// The 240-point portrait leaves 62.5% of a 640 strip to the text; in a wider box the text's share stops
// at 70%.
INSTANTIATE_TEST_SUITE_P(Sides, DialogueBoxTest,
                         ::testing::Values(LineCase{"Left",
                                                    640.f,
                                                    PortraitPosition::Left,
                                                    {0.f, 0.f},
                                                    0.f,
                                                    {0.f, 0.5f},
                                                    240.f,
                                                    368.f,
                                                    engine::TextHAlignment::Left},
                                           LineCase{"Right",
                                                    640.f,
                                                    PortraitPosition::Right,
                                                    {1.f, 0.f},
                                                    640.f,
                                                    {1.f, 0.5f},
                                                    400.f,
                                                    368.f,
                                                    engine::TextHAlignment::Right},
                                           LineCase{"WideLeft",
                                                    1000.f,
                                                    PortraitPosition::Left,
                                                    {0.f, 0.f},
                                                    0.f,
                                                    {0.f, 0.5f},
                                                    300.f,
                                                    650.f,
                                                    engine::TextHAlignment::Left}),
                         velmora_test::caseName<LineCase>);

using DialogueLineTest = StripBoxesTest;

// The text has to break into several lines and keep within the 368 points starting at 240. Its
// middle must stay at half the strip's height, so added lines grow equally upwards and downwards.
TEST_F(DialogueLineTest, ALongLineWrapsWithinItsShareOfTheBox) {
    DialogueBox* box = DialogueBox::create(
        engine::Size(kStripWidth, kStripHeight), "shujinkou",
        "Drag a classmate from the bar below onto an empty seat to call their astral body.",
        PortraitPosition::Left);
    ASSERT_NE(box, nullptr);
    placeAsStrip(box);
    auto labels = velmora_testing::findAllOfType<engine::Label>(box);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_GT(labels[0]->getStringNumLines(), 1u);
    const engine::Rect bounds = worldBounds(labels[0]);
    // The outline adds its width on both sides of the wrapped lines.
    EXPECT_GE(bounds.getMinX(), 240.f - 0.01f);
    // The right limit is 240 + 368 = 608, plus 2 for an outline of 1 on each side, plus a small
    // rounding allowance.
    EXPECT_LE(bounds.getMaxX(), 240.f + 368.f + 2.f + 0.01f);
    EXPECT_NEAR(bounds.getMidY(), kStripY + 65.f, 0.01f);
}

}  // namespace
