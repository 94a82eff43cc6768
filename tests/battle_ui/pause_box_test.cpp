// The pause and defeat menu as the battle shows it (over a paused frame loop) and a player uses it: what
// the menu offers, tapping the field to look at it, each choice with its question and the hook it raises,
// the defeated mode, and the restart a defeat without gold must still offer.

#include "battle_ui/pause_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects_fixture.h"
#include "services/confirmation_box.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/label.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/menu.h"
#include "services/engine/ui/menu_item_label.h"
#include "services/language_manager.h"
#include "testing/scene_query.h"

namespace {

using velmora_testing::findAllOfType;
using velmora_testing::findFirstOfType;
using velmora_testing::isShown;

// Expected on the choices of a plain pause, and on continue and the cost after a defeat the player
// can pay for. kRed replaces it on those two when the gold is missing.
const engine::Color3B kMenuColor(0, 137, 255);
const engine::Color3B kRed(255, 0, 0);
// Lower than the 2136 of the covering panel and the 2272 of the question in the tests below, so
// both stand in front of the box when they share its layer.
constexpr int kBoxZOrder = 1226;

// Looks the expected wording up by its key, so most expectations follow the loaded language. The
// question about spending 150 gold is the exception: the tests spell it out in English.
std::string text(const std::string& key) {
    return LanguageManager::getInstance()->getStringForKey(key);
}

// The order of the fields matters, because the tests fill them by position: {0, 0, 1, 0} means one
// resume and nothing else. Comparing whole counts also proves that no other hook ran.
struct HookCounts {
    int restart = 0;
    int stageMap = 0;
    int resume = 0;
    int continued = 0;
    bool operator==(const HookCounts& o) const {
        return restart == o.restart && stageMap == o.stageMap && resume == o.resume &&
               continued == o.continued;
    }
};

// Lets a failed comparison print the four counts by name.
std::ostream& operator<<(std::ostream& out, const HookCounts& c) {
    return out << "{restart " << c.restart << ", stage map " << c.stageMap << ", resume " << c.resume
               << ", continue " << c.continued << "}";
}

// The layer holds the box and box_ is a plain pointer to it. After removeFromParent a test calls
// showBox again before it uses box_ or one of the finders below.
class PauseBoxTest : public EffectsTest {
  protected:
    // The box in the battle's layer, shown with the loop paused as the battle does it.
    PauseBox* showBox(bool started) {
        // Stored before the box is created, because the choices on offer depend on this flag.
        engine::UserDefault::getInstance()->setBoolForKey("started", started);
        box_ = PauseBox::create(false);
        // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function
        // that returns a pointer.
        EXPECT_NE(box_, nullptr);
        box_->restartHook = [this] { ++hooks_.restart; };
        box_->stageMapHook = [this] { ++hooks_.stageMap; };
        box_->resumeHook = [this] { ++hooks_.resume; };
        box_->continueHook = [this] { ++hooks_.continued; };
        layer_->addChild(box_, kBoxZOrder);
        // The loop is paused before the box appears, so what the tests see is what the box manages
        // without a running loop.
        engine::Director::getInstance()->pause();
        box_->setVisible(true);
        step();
        return box_;
    }

    // A point on the dark surround, away from the menu.
    void tapField() { tap(engine::Vec2(320.f, 150.f)); }

    // The cost as the menu writes it, in brackets. It doubles as the mark that tells the gold text
    // from the real choices, as both are the same type of item.
    std::string goldString() const { return "(150 " + text("gold") + ")"; }
    // Goes by the text, not by visibility, so the item is found while it is still hidden before a
    // defeat.
    engine::MenuItemLabel* goldItem() const {
        for (engine::MenuItemLabel* item : findAllOfType<engine::MenuItemLabel>(box_)) {
            if (item->getString() == goldString()) return item;
        }
        return nullptr;
    }
    // The menu's choices from top to bottom (the gold text is not one).
    std::vector<engine::MenuItemLabel*> items() const {
        // Hidden items are listed too, which lets menuShown ask about a menu that is out of sight.
        // The order is the one the search returns; the stacking test checks that it runs from top
        // to bottom.
        std::vector<engine::MenuItemLabel*> found;
        for (engine::MenuItemLabel* item : findAllOfType<engine::MenuItemLabel>(box_)) {
            if (item->getString() != goldString()) found.push_back(item);
        }
        return found;
    }
    std::vector<std::string> itemTexts() const {
        std::vector<std::string> texts;
        for (engine::MenuItemLabel* item : items()) texts.push_back(item->getString());
        return texts;
    }
    // Null when the menu does not hold the choice, for example restart in a box that was shown
    // before any stage was started.
    engine::MenuItemLabel* item(const std::string& key) const {
        for (engine::MenuItemLabel* candidate : items()) {
            if (candidate->getString() == text(key)) return candidate;
        }
        return nullptr;
    }
    // The panel is two levels above a choice. The cast is unchecked, so this depends on that
    // nesting, and at least one choice must exist for front() to be valid.
    engine::Layout* menuPanel() const {
        return static_cast<engine::Layout*>(items().front()->getParent()->getParent());
    }
    // The topmost choice stands for the whole menu, since the tests expect the menu to be hidden
    // and shown as one.
    bool menuShown() const { return isShown(items().front()); }
    // Found by its text whether it is visible or not, so callers can check that it is hidden.
    engine::Label* hint() const {
        for (engine::Label* label : findAllOfType<engine::Label>(box_)) {
            if (label->getString() == text("pause_menu_hidden")) return label;
        }
        return nullptr;
    }

    // Searched from the scene, because the question is added to the layer beside the pause box and
    // not inside it. Null means that no question is open.
    ConfirmationBox* confirmation() const { return findFirstOfType<ConfirmationBox>(scene_); }
    std::string confirmationMessage() const {
        ConfirmationBox* box = confirmation();
        if (!box) return "(no confirmation)";
        for (engine::Node* child : box->content->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        }
        return "";
    }
    // Picks the button by its caption, so the tests do not depend on where it stands. It returns
    // straight after the tap, because an answer closes the question and the remaining buttons in
    // the list go with it.
    void answer(const std::string& captionKey) {
        ConfirmationBox* box = confirmation();
        ASSERT_NE(box, nullptr);
        for (engine::Button* button : findAllOfType<engine::Button>(box)) {
            if (button->getTitleText() == text(captionKey)) {
                tapCentreOf(button);
                return;
            }
        }
        FAIL() << "no button " << captionKey;
    }
    // Also closes the notice about missing gold, whose one button carries the confirm caption.
    void answerYes() { answer("confirmation_box_confirm"); }
    void answerNo() { answer("confirmation_box_cancel"); }

    PauseBox* box_ = nullptr;
    HookCounts hooks_;
};

TEST_F(PauseBoxTest, TheBoxIsBuiltHiddenAsADarkScreenWithTheFramedMenuAndAHiddenHint) {
    engine::UserDefault::getInstance()->setBoolForKey("started", true);
    // This first box is never added to a layer, so the RefPtr is what keeps it alive while its
    // initial state is read.
    engine::RefPtr<PauseBox> box = PauseBox::create(false);
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(box->isDefeated());

    // The assignment lets go of the first box. From here on the checks are about a box that stands
    // in the layer and has been made visible.
    box = showBox(true);
    EXPECT_TRUE(isShown(box.get()));
    EXPECT_EQ(box->getContentSize(), engine::Size(640.f, 1136.f));
    EXPECT_EQ(box->getAnchorPoint(), engine::Vec2(0.f, 0.f));
    EXPECT_EQ(box->getPosition(), engine::Vec2(0.f, 0.f));
    EXPECT_EQ(box->getBackGroundColorType(), engine::Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(box->getBackGroundColor(), engine::Color3B(0, 0, 0));
    // 128 of 255 is about half, so the battle stays visible through the black.
    EXPECT_EQ(box->getBackGroundColorOpacity(), 128);

    auto* background = findFirstOfType<engine::Sprite>(box.get());
    EXPECT_TRUE(shows(background, "Interface/Box/big_bg.png"));
    EXPECT_TRUE(isShown(background));
    // The middle of the 640 by 1136 screen.
    expectNear(centreOf(background), engine::Vec2(320.f, 568.f));
    EXPECT_FLOAT_EQ(background->getScale(), 0.8f);

    engine::Label* hintLabel = hint();
    ASSERT_NE(hintLabel, nullptr);
    EXPECT_FALSE(isShown(hintLabel));
    // Centred across the screen, 100 points below its upper edge at 1136.
    expectNear(centreOf(hintLabel), engine::Vec2(320.f, 1036.f));
    EXPECT_EQ(hintLabel->getFontName(), LanguageManager::getInstance()->getFontName(FontType::General));
    EXPECT_FLOAT_EQ(hintLabel->getFontSize(), 35.f);
}

TEST_F(PauseBoxTest, RestartAndStageMapAreOfferedOnlyOnceAStageWasStartedAndTheMenuIsStackedInItsPanel) {
    // One row for each value of the started flag. Three choices give a panel of 3 * 150 + 40 =
    // 490, and continue alone gives 150 + 40 = 190.
    struct Case {
        bool started;
        std::vector<std::string> keys;
        // 150 points an item and 40 more.
        float panelHeight;
        // Where the stack puts the continue item, in the panel's middle.
        const char* continueLine;
    };
    for (const Case& c :
         {Case{true,
               {"pause_menu_restart", "pause_menu_course_select", "pause_menu_continue"},
               490.f,
               "Continue text position: x:0.000000, y:-158.203125"},
          Case{false, {"pause_menu_continue"}, 190.f, "Continue text position: x:0.000000, y:0.000000"}}) {
        SCOPED_TRACE(c.started ? "started" : "never started");
        // Emptied for each case, so that a position logged by the case before cannot satisfy the
        // check further down.
        log_.lines.clear();
        showBox(c.started);
        std::vector<std::string> expected;
        for (const std::string& key : c.keys) expected.push_back(text(key));
        EXPECT_EQ(itemTexts(), expected);

        const std::vector<engine::MenuItemLabel*> shown = items();
        engine::Layout* panel = menuPanel();
        EXPECT_EQ(panel->getContentSize(), engine::Size(400.f, c.panelHeight));
        expectNear(centreOf(panel), engine::Vec2(320.f, 568.f));
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(isShown(shown[i]));
            EXPECT_EQ(shown[i]->getColor(), kMenuColor);
            EXPECT_EQ(shown[i]->getLabel()->getFontName(),
                      LanguageManager::getInstance()->getFontName(FontType::PauseTitle));
            EXPECT_FLOAT_EQ(shown[i]->getLabel()->getFontSize(), 50.f);
            EXPECT_NEAR(centreOf(shown[i]).x, 320.f, 0.01f);
            // The topmost item has no neighbour above it to measure a gap to.
            if (i == 0) continue;
            const engine::Rect above = velmora_testing::worldBounds(shown[i - 1]);
            const engine::Rect below = velmora_testing::worldBounds(shown[i]);
            // World y grows upwards, so the gap runs from the lower edge of the upper item to the
            // upper edge of the lower one.
            EXPECT_NEAR(above.getMinY() - below.getMaxY(), 100.f, 0.01f) << "100 points between items";
        }
        // The stack is centred on the panel's middle.
        const float top = velmora_testing::worldBounds(shown.front()).getMaxY();
        const float bottom = velmora_testing::worldBounds(shown.back()).getMinY();
        EXPECT_NEAR((top + bottom) / 2.f, 568.f, 0.01f);

        // In a centred stack of three equally high items, the last one sits one item height and
        // one gap below the middle. The logged 158.203125 is thus 58.203125 for the item and 100
        // for the gap. A lone item sits at 0.
        EXPECT_TRUE(log_.has(c.continueLine)) << c.continueLine;
        ASSERT_NE(goldItem(), nullptr);
        EXPECT_FALSE(isShown(goldItem())) << "the gold text waits for a defeat";
        // The next case builds a box of its own, and this one would otherwise stay in the layer at
        // the same height.
        box_->removeFromParent();
    }
}

TEST_F(PauseBoxTest, TappingTheFieldHidesTheMenuBehindAHintAndTappingAgainBringsItBack) {
    showBox(true);
    auto* background = findFirstOfType<engine::Sprite>(box_);
    // The second round shows that the first one left nothing behind that changes how the field
    // reacts.
    for (int round = 0; round < 2; ++round) {
        tapField();
        EXPECT_FALSE(menuShown());
        EXPECT_FALSE(isShown(background));
        EXPECT_TRUE(isShown(hint()));
        tapField();
        EXPECT_TRUE(menuShown());
        EXPECT_TRUE(isShown(background));
        EXPECT_FALSE(isShown(hint()));
    }
    // The hint is hidden at this moment, so the first tap lands on the bare field where it will
    // appear and hides the menu. The second tap then meets the visible hint and brings the menu
    // back.
    tapCentreOf(hint());
    tapCentreOf(hint());
    EXPECT_TRUE(menuShown()) << "the hint itself toggles like the rest of the field";
    EXPECT_EQ(hooks_, HookCounts{}) << "looking at the field chooses nothing";
}

TEST_F(PauseBoxTest, EachChoiceAsksItsQuestionOverTheBattleAndYesRaisesItsHookWhileNoBringsTheMenuBack) {
    // The defeated flag is set for continue because without a defeat that choice resumes at once
    // and has no question to ask.
    struct Case {
        const char* itemKey;
        bool defeated;
        std::string message;
        HookCounts yes;
    };
    const Case cases[] = {
        {"pause_menu_restart", false, text("pause_menu_restart_warning"), {1, 0, 0, 0}},
        {"pause_menu_course_select", false, text("pause_menu_course_select_warning"), {0, 1, 0, 0}},
        {"pause_menu_continue", true, "Spend 150 gold to revive everyone and keep fighting?", {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemKey);
        for (bool yes : {false, true}) {
            SCOPED_TRACE(yes ? "yes" : "no");
            // The counts belong to the fixture and outlive the box, so each pass starts them again
            // from zero.
            hooks_ = {};
            showBox(true);
            if (c.defeated) box_->setDefeatedMode(true, true);
            // Tapped before the panel goes up, as that panel covers the whole screen in front of
            // the box and would take the touch.
            tapCentreOf(item(c.itemKey));
            // A panel above the pause box, as the messages box may be after a tutorial: the question
            // stands over it.
            engine::Layout* above = engine::Layout::create();
            above->setContentSize(engine::Size(640.f, 1136.f));
            above->setTouchEnabled(true);
            layer_->addChild(above, 2136);
            EXPECT_FALSE(menuShown());
            ConfirmationBox* question = confirmation();
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(question->getParent(), layer_);
            // In front of the panel at 2136. Besides the number, the answers below prove it, since
            // their taps have to reach the buttons past a panel that takes touches.
            EXPECT_EQ(question->getLocalZOrder(), 2272);
            EXPECT_EQ(confirmationMessage(), c.message);
            EXPECT_EQ(hooks_, HookCounts{}) << "nothing happens before the answer";

            if (yes) {
                answerYes();
                EXPECT_EQ(hooks_, c.yes);
            } else {
                answerNo();
                EXPECT_EQ(hooks_, HookCounts{});
                EXPECT_TRUE(menuShown());
                // The menu lies behind this panel, so it has to go before the choice can be tapped
                // a second time.
                above->removeFromParent();
                tapCentreOf(item(c.itemKey));
                EXPECT_NE(confirmation(), nullptr) << "the question can be asked again";
                // Closes the repeated question, so that both paths reach the next check with none
                // open.
                answerNo();
            }
            EXPECT_EQ(confirmation(), nullptr);
            // The "no" path took the panel away already, to ask again.
            if (yes) above->removeFromParent();
            box_->removeFromParent();
        }
    }
}

// A plain pause has nothing to confirm, so the tap raises resume directly and puts the menu away.
// The same choice after a defeat asks before it spends gold.
TEST_F(PauseBoxTest, ContinueWithoutADefeatResumesAtOnce) {
    showBox(true);
    tapCentreOf(item("pause_menu_continue"));
    EXPECT_EQ(hooks_, (HookCounts{0, 0, 1, 0}));
    EXPECT_EQ(confirmation(), nullptr);
    EXPECT_FALSE(menuShown());
}

TEST_F(PauseBoxTest, AYesKeepsTheMenuClosedToASecondQuestionSoRestartIsRaisedOnce) {
    showBox(true);
    tapCentreOf(item("pause_menu_restart"));
    answerYes();
    ASSERT_EQ(hooks_.restart, 1);

    // The restart is under way; the player brings the menu back and tries every choice again.
    tapField();
    // The field still toggles after a yes. What stays blocked are the choices, not the view of
    // them.
    ASSERT_TRUE(menuShown());
    for (const char* key : {"pause_menu_restart", "pause_menu_course_select", "pause_menu_continue"}) {
        tapCentreOf(item(key));
        EXPECT_EQ(confirmation(), nullptr) << key;
    }
    // Continue would resume without a question here, so the missing confirmation says nothing
    // about it. The unchanged resume count is what shows that it was blocked too.
    EXPECT_EQ(hooks_, (HookCounts{1, 0, 0, 0}));

    // The battle refused the restart (no stamina) and gives the menu back.
    box_->restoreBox();
    // Calling restoreBox shows the menu and also lifts the block, which the second restart below
    // confirms.
    EXPECT_TRUE(menuShown());
    tapCentreOf(item("pause_menu_restart"));
    answerYes();
    EXPECT_EQ(hooks_.restart, 2);
}

TEST_F(PauseBoxTest, DefeatedModeShowsTheCostBelowContinueInTheColourOfWhetherThePlayerCanPay) {
    struct Case {
        bool hasGold;
        engine::Color3B colour;
        std::string message;
    };
    for (const Case& c : {Case{true, kMenuColor, "Spend 150 gold to revive everyone and keep fighting?"},
                          Case{false, kRed, text("pause_menu_continue_defeated_no_gold")}}) {
        SCOPED_TRACE(c.hasGold ? "has the gold" : "lacks the gold");
        showBox(true);
        box_->setDefeatedMode(true, c.hasGold);
        step();
        EXPECT_TRUE(box_->isDefeated());
        engine::MenuItemLabel* continueItem = item("pause_menu_continue");
        engine::MenuItemLabel* gold = goldItem();
        ASSERT_NE(gold, nullptr);
        EXPECT_TRUE(isShown(gold));
        EXPECT_EQ(continueItem->getColor(), c.colour);
        // Read from the label inside the item, since that is where the colour of the cost has to
        // arrive.
        EXPECT_EQ(gold->getLabel()->getDisplayedColor(), c.colour);
        EXPECT_FLOAT_EQ(gold->getLabel()->getFontSize(), 35.f);
        // The cost hangs 54 points below the centre of continue, outside the regular spacing of
        // the choices.
        expectNear(centreOf(gold), centreOf(continueItem) - engine::Vec2(0.f, 54.f));

        // Touching the cost is touching continue.
        tapCentreOf(gold);
        ASSERT_NE(confirmation(), nullptr);
        EXPECT_EQ(confirmationMessage(), c.message);
        // With the gold it is a real question with yes and no. Without it, the box is a notice
        // with a single confirm button.
        EXPECT_EQ(findAllOfType<engine::Button>(confirmation()).size(), c.hasGold ? 2u : 1u);
        if (c.hasGold) {
            answerNo();
        } else {
            // Confirming the notice closes it and brings the menu back, but it must not raise
            // continue.
            answerYes();
        }
        EXPECT_TRUE(menuShown());
        EXPECT_EQ(hooks_, HookCounts{}) << "no gold is spent without a yes";
        box_->removeFromParent();
    }
}

TEST_F(PauseBoxTest, ADefeatWithoutTheGoldBeforeAnyStartStillOffersRestartUntilTheDefeatEnds) {
    showBox(false);
    // Before any start, continue is the one choice, which would leave a player without gold no way
    // out of a defeat.
    ASSERT_EQ(itemTexts(), std::vector<std::string>{text("pause_menu_continue")});

    box_->setDefeatedMode(true, false);
    step();
    ASSERT_EQ(itemTexts(),
              (std::vector<std::string>{text("pause_menu_restart"), text("pause_menu_continue")}));
    // The added restart makes two choices, so the panel grows from 190 to 340.
    EXPECT_EQ(menuPanel()->getContentSize(), engine::Size(400.f, 2.f * 150.f + 40.f));
    // The stack was laid out anew for the extra choice, and the cost has to move along with
    // continue.
    expectNear(centreOf(goldItem()), centreOf(item("pause_menu_continue")) - engine::Vec2(0.f, 54.f));
    EXPECT_EQ(item("pause_menu_continue")->getColor(), kRed);
    EXPECT_TRUE(isShown(goldItem()));

    tapCentreOf(item("pause_menu_restart"));
    EXPECT_EQ(confirmationMessage(), text("pause_menu_restart_warning"));
    answerYes();
    EXPECT_EQ(hooks_, (HookCounts{1, 0, 0, 0}));
    // The yes blocked the choices. This gives the menu back before the modes are switched further.
    box_->restoreBox();

    // With the gold to go on, continue is a way out again.
    box_->setDefeatedMode(true, true);
    // The extra restart depends on the missing gold and is taken out again once the player can
    // pay.
    EXPECT_EQ(itemTexts(), std::vector<std::string>{text("pause_menu_continue")});
    box_->setDefeatedMode(true, false);
    // Hiding ends the defeat, and the extra restart has to go with it, as the single choice after
    // showing the box again confirms.
    box_->setVisible(false);
    EXPECT_FALSE(box_->isDefeated());
    box_->setVisible(true);
    step();
    EXPECT_EQ(itemTexts(), std::vector<std::string>{text("pause_menu_continue")});
    EXPECT_FALSE(isShown(goldItem()));
}

// Restart is on the menu already, so the defeat must not add a second one beside it.
TEST_F(PauseBoxTest, AStartedStageDefeatedWithoutGoldKeepsItsOneRestart) {
    showBox(true);
    box_->setDefeatedMode(true, false);
    EXPECT_EQ(itemTexts(),
              (std::vector<std::string>{text("pause_menu_restart"), text("pause_menu_course_select"),
                                        text("pause_menu_continue")}));
}

TEST_F(PauseBoxTest, HidingTheBoxEndsTheDefeatSoContinueResumesAgain) {
    showBox(true);
    box_->setDefeatedMode(true, false);
    box_->setVisible(false);
    EXPECT_FALSE(box_->isDefeated());
    // The box itself is hidden here, so the item's own flag is read to learn whether the cost was
    // switched off.
    EXPECT_FALSE(goldItem()->isVisible());
    EXPECT_EQ(item("pause_menu_continue")->getColor(), kMenuColor);

    box_->setVisible(true);
    step();
    EXPECT_TRUE(menuShown());
    EXPECT_FALSE(isShown(goldItem()));
    // Had the defeat survived the hiding, this tap would bring up the notice about gold instead of
    // resuming.
    tapCentreOf(item("pause_menu_continue"));
    EXPECT_EQ(hooks_, (HookCounts{0, 0, 1, 0}));
    EXPECT_EQ(confirmation(), nullptr);
}

TEST_F(PauseBoxTest, ShowingTheBoxAgainShowsTheMenuWhateverTheHintShowedAndWhateverWasAnswered) {
    showBox(true);
    tapField();
    ASSERT_FALSE(menuShown());
    // Hidden while the menu was away behind the hint. Showing the box must not bring that view
    // back.
    box_->setVisible(false);
    box_->setVisible(true);
    step();
    EXPECT_TRUE(menuShown());
    EXPECT_FALSE(isShown(hint()));

    // A paid continue leaves the question's block behind; the next defeat must be answerable.
    box_->setDefeatedMode(true, true);
    tapCentreOf(item("pause_menu_continue"));
    answerYes();
    ASSERT_EQ(hooks_.continued, 1);
    box_->setVisible(false);
    box_->setVisible(true);
    // Hiding ended the first defeat, so the mode is set again. Otherwise continue would resume
    // without a question.
    box_->setDefeatedMode(true, true);
    step();
    tapCentreOf(item("pause_menu_continue"));
    ASSERT_NE(confirmation(), nullptr);
    answerYes();
    EXPECT_EQ(hooks_.continued, 2);
}

// A full-size panel under the box counts the touches that get past it, which shows that the box
// lets them through and does not merely ignore them.
TEST_F(PauseBoxTest, AfterTheStageEndsNothingInTheBoxTakesTouches) {
    engine::Layout* beneath = engine::Layout::create();
    beneath->setContentSize(engine::Size(640.f, 1136.f));
    beneath->setTouchEnabled(true);
    int touchedBeneath = 0;
    beneath->addClickEventListener([&touchedBeneath](engine::Ref*) { ++touchedBeneath; });
    layer_->addChild(beneath, 0);
    showBox(true);
    // A defeat with gold puts the cost on show, so it can be tapped along with the three choices.
    box_->setDefeatedMode(true, true);

    box_->setButtonsEnabled(false);
    for (const char* key : {"pause_menu_restart", "pause_menu_course_select", "pause_menu_continue"}) {
        tapCentreOf(item(key));
    }
    tapCentreOf(goldItem());
    tapField();
    EXPECT_TRUE(menuShown()) << "the field does not toggle";
    EXPECT_EQ(confirmation(), nullptr);
    EXPECT_EQ(hooks_, HookCounts{});
    // Three choices, the cost and the field make five taps, and each has to arrive below.
    EXPECT_EQ(touchedBeneath, 5) << "the touches pass on to what lies beneath";
}

}  // namespace
