/*
 * Checks the battle's bottom toolbar: its layout, its item counts, the hooks its buttons raise and
 * the worn glove beside it. A test first sets the player's stock in the shared GameControl, then
 * builds a bar, since the bar takes its first counts and its glove from that state. Hooks append
 * their names to one list in the order they run, while touches that no button took end up in the
 * fixture's list of probed points; together the two lists show where a tap went. Buttons are found
 * by the picture they show at that moment, so a test that changes pictures keeps its pointer or
 * searches again. Tests that build several bars remove each one and clear the lists before the
 * next.
 */
#include "battle_ui/toolbar.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bars_fixture.h"
#include "battle/student.h"
#include "data/game_control.h"
#include "final_stage/final_stage_unit.h"
#include "services/engine/scene/label.h"
#include "services/engine/ui/button.h"
#include "testing/scene_query.h"

namespace {

constexpr const char* kPause = "Interface/buttons/control_pause.png";
constexpr const char* kPlay = "Interface/buttons/control_play.png";
constexpr const char* kSpeed = "Interface/buttons/control_speed.png";
constexpr const char* kContainer = "Interface/buttons/container.png";
constexpr const char* kEmptyContainer = "Interface/buttons/container_empty.png";
constexpr const char* kFlame = "Interface/buttons/flame.png";
constexpr const char* kShield = "Interface/buttons/wall.png";
constexpr const char* kGloves[] = {"Interface/buttons/glove_new.png", "Interface/buttons/glove_reg.png",
                                   "Interface/buttons/glove_old.png"};

const engine::Color3B kWhite = engine::Color3B::white();
const engine::Color3B kRed = engine::Color3B::red();

class ToolbarTest : public BarsTest {
  protected:
    // The player's stock before the bar is built.
    static void stock(int flames, int shields, int containedCost) {
        // GameControl is shared by the tests, so the stock may hold anything at this point. Items
        // can only be added here, so the difference is passed: with 3 flames held and 2 wanted, it
        // adds -1.
        GameControl* game = GameControl::getInstance();
        game->addItems("shujinkou_item", flames - game->getCurrentItems("shujinkou_item"));
        game->addItems("shujinkou_item_2", shields - game->getCurrentItems("shujinkou_item_2"));
        game->setContainedCost(containedCost);
        ASSERT_EQ(game->getContainedCost(), containedCost);
    }

    // A bar on screen whose hooks write their names down.
    Toolbar* makeBar() {
        // A bar that could not be created comes back as null, which the tests check before they
        // use it.
        Toolbar* bar = Toolbar::create();
        if (!bar) return nullptr;
        bar->pauseHook = record("pause");
        bar->speedHook = record("speed");
        bar->flameItemHook = record("flame");
        bar->shieldItemHook = record("shield");
        bar->containerHook = record("container");
        bar->tutorialHook = record("tutorial");
        return show(bar);
    }

    // The name is copied into the hook, but the fixture is captured by pointer, so a recording
    // hook must not run after its test has ended.
    Hook record(const std::string& name) {
        return [this, name] { raised_.push_back(name); };
    }

    // The button of the bar showing that picture, or nothing.
    static engine::Button* button(const Toolbar* bar, const std::string& frameName) {
        // The search compares the picture on the normal state, so the same button stops matching
        // once its picture changes. The const_cast is there because the search takes a mutable
        // node; nothing is changed through it.
        for (engine::Button* candidate :
             velmora_testing::findAllOfType<engine::Button>(const_cast<Toolbar*>(bar))) {
            if (shows(candidate->getRendererNormal(), frameName)) return candidate;
        }
        return nullptr;
    }

    // The count label drawn over a button.
    static engine::Label* countOver(const Toolbar* bar, const engine::Button* owner) {
        // A label belongs to a button when both have exactly the same x. This works as long as the
        // bar places the two from the same value and no two counted buttons share an x. A null
        // button gives null.
        for (engine::Node* child : bar->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label && owner && label->getPositionX() == owner->getPositionX()) return label;
        }
        return nullptr;
    }

    // Counts the buttons that are really shown, so a test can tell that hiding one button left the
    // others alone.
    static size_t shownButtons(Toolbar* bar) {
        size_t shown = 0;
        for (engine::Button* each : velmora_testing::findAllOfType<engine::Button>(bar)) {
            shown += velmora_testing::isShown(each) ? 1 : 0;
        }
        return shown;
    }

    // Returns a result instead of asserting, so a failure is reported at the caller's line with
    // the text and colour found. The casts make the colour channels print as numbers.
    static ::testing::AssertionResult showsCount(const engine::Label* label, const std::string& text,
                                                 engine::Color3B colour) {
        if (!label) return ::testing::AssertionFailure() << "no count label";
        const engine::Color3B shown = label->getTextColor().rgb();
        if (label->getString() == text && shown == colour) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "shows \"" << label->getString() << "\" in (" << int(shown.r)
                                             << ", " << int(shown.g) << ", " << int(shown.b) << ")";
    }

    // Names of the hooks in the order they ran. A test that loops over cases must clear it between
    // them.
    std::vector<std::string> raised_;
};

TEST_F(ToolbarTest, LaysOutTheBarAlongTheBottomOfTheScreen) {
    stock(2, 1, 3);
    Toolbar* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    const engine::Rect bounds = velmora_testing::worldBounds(bar);
    EXPECT_EQ(bounds, engine::Rect(0.f, 0.f, 640.f, 90.f));
    auto* background = dynamic_cast<engine::Sprite*>(bar->getChildren().front());
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(shows(background, "Interface/toolbar_bar_bg.png"));
    EXPECT_EQ(centreOf(background), engine::Vec2(320.f, 45.f));

    // The item buttons are 90 points wide: the flame 20 points in from the right edge, the shield 20 points
    // to its left.
    constexpr float flameX = 575.f;
    // The flame's centre is 640 - 20 - 45 = 575. The shield's is one button width and one gap
    // further left: 575 - 90 - 20 = 465.
    constexpr float shieldX = 465.f;
    struct Case {
        const char* picture;
        engine::Vec2 centre;
    };
    // The centres share y 45, half the bar's height of 90. The stock must hold some contained cost
    // here, because an empty container shows another picture and would not be found.
    for (const Case& c : std::vector<Case>{{kPause, {75.f, 45.f}},
                                           {kSpeed, {200.f, 45.f}},
                                           {kContainer, {320.f, 45.f}},
                                           {kFlame, {flameX, 45.f}},
                                           {kShield, {shieldX, 45.f}}}) {
        SCOPED_TRACE(c.picture);
        engine::Button* shown = button(bar, c.picture);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(velmora_testing::isShown(shown));
        EXPECT_EQ(centreOf(shown), c.centre);
    }
    // The item buttons sit inside the bar, clear of each other and of the container.
    const engine::Rect shield = velmora_testing::worldBounds(button(bar, kShield));
    // With 90 point buttons the shield covers x 420 to 510 and the flame 530 to 620, so both
    // comparisons are strict.
    EXPECT_LT(velmora_testing::worldBounds(button(bar, kContainer)).getMaxX(), shield.getMinX());
    EXPECT_LT(shield.getMaxX(), velmora_testing::worldBounds(button(bar, kFlame)).getMinX());
    // The getters must agree with where the buttons are drawn, or anything placed by them would
    // miss its button.
    EXPECT_FLOAT_EQ(bar->getFlameItemPositionX(), flameX);
    EXPECT_FLOAT_EQ(bar->getShieldItemPositionX(), shieldX);
}

TEST_F(ToolbarTest, CountsTheItemsInOutlinedLabelsOverTheirButtons) {
    // The shield is left at zero to get one red count beside two white ones.
    stock(2, 0, 3);
    Toolbar* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    struct Case {
        const char* picture;
        const char* text;
        engine::Color3B colour;
    };
    for (const Case& c :
         {Case{kFlame, "2", kWhite}, Case{kShield, "0", kRed}, Case{kContainer, "3", kWhite}}) {
        SCOPED_TRACE(c.picture);
        engine::Button* owner = button(bar, c.picture);
        engine::Label* count = countOver(bar, owner);
        ASSERT_NE(count, nullptr);
        EXPECT_TRUE(showsCount(count, c.text, c.colour));
        // The count shares its button's x, the match countOver relies on, and sits 20 points below
        // the button's centre at 45.
        EXPECT_EQ(count->getPosition(), engine::Vec2(owner->getPositionX(), 25.f));
        EXPECT_EQ(count->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_EQ(count->getLocalZOrder(), 10);
        EXPECT_EQ(count->getFontName(), font(FontType::Interface));
        EXPECT_EQ(count->getFontSize(), 25.f);
        EXPECT_EQ(count->getOutlineWidth(), 2.f);
        EXPECT_EQ(count->getOutlineColor(), engine::Color4B(0, 0, 0, 255));
    }
}

TEST_F(ToolbarTest, UpdateItemsRefreshesTheCountsAndTheContainer) {
    stock(0, 0, 0);
    Toolbar* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    // The labels are looked up once and read again in each case, so updateItems has to change
    // these labels in place. With nothing stored, the container is found by its empty picture.
    engine::Label* flameCount = countOver(bar, button(bar, kFlame));
    engine::Label* shieldCount = countOver(bar, button(bar, kShield));
    engine::Label* containerCount = countOver(bar, button(bar, kEmptyContainer));
    ASSERT_NE(containerCount, nullptr);

    struct Case {
        const char* name;
        int stored;
        int given;
        const char* picture;
        const char* text;
        engine::Color3B colour;
    };
    // An argument of -1 means the stored balance; other values replace it. With 9 stored, 1 shows
    // "1" and -3 shows "0" on the empty picture, so a negative value other than -1 counts as
    // nothing left.
    const Case cases[] = {
        {"stored_balance", 7, -1, kContainer, "7", kWhite},
        {"stored_empty", 0, -1, kEmptyContainer, "0", kRed},
        {"given_balance", 0, 5, kContainer, "5", kWhite},
        {"given_one", 9, 1, kContainer, "1", kWhite},
        {"given_empty", 9, 0, kEmptyContainer, "0", kRed},
        {"given_below_zero", 9, -3, kEmptyContainer, "0", kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flames go from 0 to 4 before the first update, so their label shows that the item
        // counts are read again whatever is passed for the container.
        stock(4, 0, c.stored);
        bar->updateItems(c.given);
        step();
        // The container is searched for again because its picture depends on the case. Its centre
        // must stay put when the picture is swapped.
        engine::Button* container = button(bar, c.picture);
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(centreOf(container), engine::Vec2(320.f, 45.f));
        EXPECT_TRUE(showsCount(containerCount, c.text, c.colour));
        EXPECT_TRUE(showsCount(flameCount, "4", kWhite));
        EXPECT_TRUE(showsCount(shieldCount, "0", kRed));
    }
}

TEST_F(ToolbarTest, EachButtonRaisesItsHookWhenATouchOnItEnds) {
    stock(1, 1, 5);
    struct Case {
        const char* picture;
        std::vector<std::string> raised;
    };
    // The flame and the shield end the tutorial's wait too.
    const Case cases[] = {
        {kPause, {"pause"}},
        {kSpeed, {"speed"}},
        {kContainer, {"container"}},
        {kFlame, {"flame", "tutorial"}},
        {kShield, {"shield", "tutorial"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // Each case needs a new bar: the tutorial hook runs once per bar, so the flame would use
        // it up and the shield's case would miss it.
        Toolbar* bar = makeBar();
        ASSERT_NE(bar, nullptr);
        engine::Button* pressed = button(bar, c.picture);
        ASSERT_NE(pressed, nullptr);
        const engine::Vec2 centre = centreOf(pressed);

        // Press and release are sent apart to show that the hook waits for the end of the touch.
        press(centre);
        EXPECT_TRUE(raised_.empty()) << "raised while the finger is still down";
        release(centre);
        EXPECT_EQ(raised_, c.raised);
        EXPECT_TRUE(probed_.empty()) << "the touch went through the button";
        // The old bar has to go before the next one is built at the same place, or both could
        // compete for the same touch.
        bar->removeFromParent();
        raised_.clear();
    }
}

TEST_F(ToolbarTest, ATouchThatLeavesTheButtonRaisesNothing) {
    stock(1, 1, 5);
    Toolbar* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    press(centreOf(button(bar, kPause)));
    // The finger goes straight up to y 400, far above the bar's top at 90, so the touch begins on
    // the button but ends outside it.
    release(engine::Vec2(75.f, 400.f));
    EXPECT_TRUE(raised_.empty());
}

TEST_F(ToolbarTest, TheContainerShowsEmptyAtOnceAfterItsHook) {
    stock(1, 1, 6);
    Toolbar* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    engine::Button* container = button(bar, kContainer);
    ASSERT_NE(container, nullptr);
    // The label is found before the tap and must be the same one that shows zero afterwards.
    engine::Label* count = countOver(bar, container);
    // The battle spends the contained cost in the hook; the bar still shows it full then.
    bool fullDuringHook = false;
    // This replaces the recording hook, so raised_ is not used here. It captures local variables
    // by reference, which is fine because the hook runs during the tap below. It spends nothing,
    // so the zero shown afterwards comes from the bar itself.
    bar->containerHook = [&] { fullDuringHook = shows(container->getRendererNormal(), kContainer); };

    tap(centreOf(container));
    EXPECT_TRUE(fullDuringHook);
    EXPECT_TRUE(shows(container->getRendererNormal(), kEmptyContainer));
    EXPECT_TRUE(showsCount(count, "0", kRed));
    // Without waiting for the store: it still holds the old balance.
    EXPECT_EQ(GameControl::getInstance()->getContainedCost(), 6);
}

TEST_F(ToolbarTest, TheTutorialHookRunsOnceForEitherItem) {
    stock(3, 3, 0);
    Toolbar* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    // Positions are taken up front and stay valid, since the item buttons do not move between
    // taps.
    const engine::Vec2 flame = centreOf(button(bar, kFlame));
    const engine::Vec2 shield = centreOf(button(bar, kShield));

    tap(flame);
    tap(shield);
    tap(flame);
    // The first flame tap raises its own hook, then the tutorial's. The shield and the second
    // flame find the tutorial hook gone and raise just their own.
    EXPECT_EQ(raised_, (std::vector<std::string>{"flame", "tutorial", "shield", "flame"}));
    // The bar empties the hook after use, so a caller can test it to see whether the tutorial is
    // still waiting.
    EXPECT_FALSE(bar->tutorialHook);
}

// Guards the order inside the bar: the field has to be emptied before the hook is called. Emptied
// afterwards, it would wipe out the hook that the running one has just installed.
TEST_F(ToolbarTest, ATutorialHookInstalledByTheLastOneIsKept) {
    stock(3, 3, 0);
    Toolbar* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    // The tutorial's first step waits for the flame, then its next step for the shield.
    bar->tutorialHook = [this, bar] {
        raised_.push_back("first step");
        // The field is overwritten while the function that came from it is running, so the bar
        // must not depend on the field still holding that function.
        bar->tutorialHook = record("second step");
    };
    tap(centreOf(button(bar, kFlame)));
    tap(centreOf(button(bar, kShield)));
    tap(centreOf(button(bar, kShield)));
    // The first shield tap uses up the second step, which is why the last tap raises the shield
    // alone.
    EXPECT_EQ(raised_, (std::vector<std::string>{"flame", "first step", "shield", "second step", "shield"}));
}

TEST_F(ToolbarTest, EmptyHooksDoNothing) {
    stock(3, 3, 4);
    // The bar is made without makeBar, so its hooks are unset and have to be checked before they
    // are called.
    Toolbar* bar = show(Toolbar::create());
    ASSERT_NE(bar, nullptr);
    for (const char* picture : {kPause, kSpeed, kFlame, kShield, kContainer})
        tap(centreOf(button(bar, picture)));
    // The container goes to its empty picture even with no hook to call, so the change does not
    // depend on the battle having answered.
    EXPECT_NE(button(bar, kEmptyContainer), nullptr);
    EXPECT_TRUE(probed_.empty());
}

TEST_F(ToolbarTest, DisabledButtonsTakeNoTouchesAndKeepTheirLook) {
    stock(3, 3, 4);
    Toolbar* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    const std::vector<const char*> pictures = {kPause, kSpeed, kFlame, kShield, kContainer};
    std::vector<engine::Vec2> centres;
    // The centres are recorded while the buttons are enabled, and are compared with the probed
    // points below.
    for (const char* picture : pictures) centres.push_back(centreOf(button(bar, picture)));

    bar->setButtonsEnabled(false);
    for (const engine::Vec2& centre : centres) tap(centre);
    EXPECT_TRUE(raised_.empty());
    for (const char* picture : pictures) {
        SCOPED_TRACE(picture);
        // Finding the button by its old picture is a check as well: the container still shows
        // full, so its tap was not handled. The white colour shows that disabled buttons are not
        // dimmed.
        engine::Button* still = button(bar, picture);
        ASSERT_NE(still, nullptr);
        EXPECT_EQ(still->getRendererNormal()->getColor(), kWhite);
    }
    // The finished stage's own screens take the touches instead.
    EXPECT_EQ(probed_, centres);

    bar->setButtonsEnabled(true);
    tap(centres.front());
    EXPECT_EQ(raised_, std::vector<std::string>{"pause"});
}

TEST_F(ToolbarTest, HiddenButtonsHideTheirCountsAndTakeNoTouches) {
    stock(3, 3, 4);
    // The setter is stored per row so that the four buttons share one body. The speed button has
    // no count, which counted records so that its label is not looked at.
    struct Case {
        const char* name;
        std::function<void(Toolbar*, bool)> setVisible;
        const char* picture;
        bool counted;
    };
    const Case cases[] = {
        {"speed", [](Toolbar* bar, bool on) { bar->setSpeedVisible(on); }, kSpeed, false},
        {"container", [](Toolbar* bar, bool on) { bar->setContainerVisible(on); }, kContainer, true},
        {"pan", [](Toolbar* bar, bool on) { bar->setPanVisible(on); }, kFlame, true},
        {"shield", [](Toolbar* bar, bool on) { bar->setShieldVisible(on); }, kShield, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Toolbar* bar = makeBar();
        ASSERT_NE(bar, nullptr);
        engine::Button* target = button(bar, c.picture);
        engine::Label* count = countOver(bar, target);
        const engine::Vec2 centre = centreOf(target);
        // Comparing with the number shown before catches a setter that hides a neighbour too.
        const size_t shownBefore = shownButtons(bar);

        c.setVisible(bar, false);
        step();
        EXPECT_FALSE(velmora_testing::isShown(target));
        if (c.counted) {
            EXPECT_FALSE(velmora_testing::isShown(count));
        }
        EXPECT_EQ(shownButtons(bar), shownBefore - 1);
        // The place where the button was is tapped, to show that a hidden button does not react
        // either.
        tap(centre);
        EXPECT_TRUE(raised_.empty());

        c.setVisible(bar, true);
        step();
        EXPECT_TRUE(velmora_testing::isShown(target));
        if (c.counted) {
            EXPECT_TRUE(velmora_testing::isShown(count));
        }
        bar->removeFromParent();
        raised_.clear();
    }
}

TEST_F(ToolbarTest, ThePauseAndSpeedButtonsShowTheStateTheyAreGiven) {
    stock(0, 0, 0);
    Toolbar* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    // Both pointers are taken while the buttons have their starting pictures; after a change, a
    // search by the old picture would find nothing.
    engine::Button* pause = button(bar, kPause);
    engine::Button* speed = button(bar, kSpeed);
    ASSERT_NE(speed, nullptr);

    bar->showPlayButton();
    EXPECT_TRUE(shows(pause->getRendererNormal(), kPlay));
    bar->showPauseButton();
    EXPECT_TRUE(shows(pause->getRendererNormal(), kPause));

    struct Case {
        GameSpeed speed;
        const char* picture;
    };
    // Normal comes last so that the step back from a faster picture is tested too. The centre is
    // checked each time because the pictures may differ in size.
    for (const Case& c : {Case{GameSpeed::Fast, "Interface/buttons/control_speed_2.png"},
                          Case{GameSpeed::Faster, "Interface/buttons/control_speed_3.png"},
                          Case{GameSpeed::Fastest, "Interface/buttons/control_speed_8.png"},
                          Case{GameSpeed::Normal, kSpeed}}) {
        SCOPED_TRACE(c.picture);
        bar->showSpeed(c.speed);
        EXPECT_TRUE(shows(speed->getRendererNormal(), c.picture));
        EXPECT_EQ(centreOf(speed), engine::Vec2(200.f, 45.f));
    }
    // The pictures change, the buttons still raise their hooks.
    tap(centreOf(speed));
    tap(centreOf(pause));
    EXPECT_EQ(raised_, (std::vector<std::string>{"speed", "pause"}));
}

class ToolbarGloveTest : public ToolbarTest {
  protected:
    // Every button showing one of the glove's pictures.
    static std::vector<engine::Button*> gloves(const Toolbar* bar) {
        std::vector<engine::Button*> found;
        // Pictures that no button shows are skipped, so an empty result means there is no glove on
        // the bar.
        for (const char* picture : kGloves) {
            if (engine::Button* glove = button(bar, picture)) found.push_back(glove);
        }
        return found;
    }
};

TEST_F(ToolbarGloveTest, WithoutAGloveChargeThereIsNoGlove) {
    stock(1, 1, 1);
    // Durability by itself must not bring up a glove, and neither must asking for it to be
    // visible; a lowered cost multiplier is what counts, as the next test shows.
    GameControl::getInstance()->addGloveDurability(3);
    Toolbar* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    bar->setGloveVisible(true);
    step();
    EXPECT_TRUE(gloves(bar).empty());
    // The five are pause, speed, container, flame and shield; a glove would be a sixth.
    EXPECT_EQ(velmora_testing::findAllOfType<engine::Button>(bar).size(), 5u);
}

TEST_F(ToolbarGloveTest, AGloveChargeShowsTheGloveWornByItsDurability) {
    struct Case {
        const char* name;
        float studentMultiplier;
        float finalStageMultiplier;
        int durability;
        const char* picture;
    };
    // A multiplier of 0.8 on either the classroom or the final stage side brings up the glove.
    // Durability picks the picture: 5 and 2 show the first, 1 the second and 0 the third.
    const Case cases[] = {
        {"classroom_new", 0.8f, 1.f, 5, kGloves[0]},      {"classroom_two_left", 0.8f, 1.f, 2, kGloves[0]},
        {"classroom_one_left", 0.8f, 1.f, 1, kGloves[1]}, {"classroom_worn_out", 0.8f, 1.f, 0, kGloves[2]},
        {"final_stage", 1.f, 0.8f, 1, kGloves[1]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These are static values shared by the whole program, so both are written in each case
        // and before the bar is built.
        Student::cost_multiplier = c.studentMultiplier;
        FinalStageUnit::cost_multiplier = c.finalStageMultiplier;
        GameControl* game = GameControl::getInstance();
        // Durability can only be added to, so the difference is passed: going from 5 to 2 adds -3.
        game->addGloveDurability(c.durability - game->getGloveDurability());
        Toolbar* bar = makeBar();
        ASSERT_NE(bar, nullptr);

        const std::vector<engine::Button*> found = gloves(bar);
        ASSERT_EQ(found.size(), 1u);
        engine::Button* glove = found.front();
        EXPECT_TRUE(shows(glove->getRendererNormal(), c.picture));
        // The glove stands above the bar, whose top is at 90, so a touch on it lands in the
        // battle's area.
        EXPECT_EQ(glove->getPosition(), engine::Vec2(40.f, 220.f));
        EXPECT_EQ(glove->getScale(), 0.9f);
        EXPECT_FALSE(glove->isPressedActionEnabled());
        EXPECT_TRUE(velmora_testing::isShown(glove));

        // Not a button to the player: the touch goes on to the battle below.
        tap(centreOf(glove));
        EXPECT_TRUE(raised_.empty());
        EXPECT_EQ(probed_.size(), 1u);
        // Enabling the bar's buttons must leave the glove out, or it would begin to swallow
        // touches meant for the battle. The probed count goes from 1 to 2 because the list is not
        // cleared between the taps.
        bar->setButtonsEnabled(true);
        tap(centreOf(glove));
        EXPECT_TRUE(raised_.empty());
        EXPECT_EQ(probed_.size(), 2u);

        bar->setGloveVisible(false);
        EXPECT_FALSE(velmora_testing::isShown(glove));
        bar->setGloveVisible(true);
        EXPECT_TRUE(velmora_testing::isShown(glove));
        // The glove goes with its bar, so the next case finds exactly one again. The probed points
        // are cleared because each case counts them from zero.
        bar->removeFromParent();
        probed_.clear();
    }
}

}  // namespace
