// Buttons as a player presses them: which hook runs, that it runs once while the box is still shown,
// that the box then goes and the banner comes back, and where the buttons stand.

#include "confirmation_box_fixture.h"
#include "platform/advertising.h"
#include "services/engine/core/director.h"
#include "services/engine/event/event_dispatcher.h"

namespace {

// The hooks are stored in the box and point back to it with a raw pointer, so they hold no
// reference that would keep the box alive after it closes.
class ConfirmationBoxButtonsTest : public ConfirmationBoxTest {
  protected:
    // A two-button message box whose hooks count their runs and check the box is still in the scene.
    ConfirmationBox* showCountingBox() {
        ConfirmationBox* box = show(ConfirmationBox::createWithMessage("Sure?", false, "Yes", "No"));
        box->onConfirm = [this, box] {
            ++confirms;
            // True only if the box is still a child of the scene and the banner still hidden at
            // this very moment. A box that closed first and called its hook afterwards would give
            // false.
            shownDuringHook = box->getParent() == scene_ && !bannerVisible();
        };
        box->onCancel = [this, box] {
            ++cancels;
            shownDuringHook = box->getParent() == scene_ && !bannerVisible();
        };
        return box;
    }

    int confirms = 0;
    int cancels = 0;
    // Holds the answer of the hook that ran last. It starts as false, so a hook that never ran
    // fails the check too.
    bool shownDuringHook = false;
};

TEST_F(ConfirmationBoxButtonsTest, EachButtonRunsItsOwnHookOnceThenTheBoxGoesAndTheBannerReturns) {
    struct Case {
        const char* caption;
        int confirms;
        int cancels;
    };
    for (const Case& c : {Case{"Yes", 1, 0}, Case{"No", 0, 1}}) {
        SCOPED_TRACE(c.caption);
        // Both rows run in one fixture, so the counts of the first tap must not carry over to the
        // second.
        confirms = cancels = 0;
        shownDuringHook = false;
        ConfirmationBox* box = showCountingBox();
        // Closing takes the box out of the scene, which may drop the last reference to it. This
        // one keeps the box and its button readable after the tap.
        engine::RefPtr<ConfirmationBox> kept(box);
        engine::Button* button = buttonCaptioned(box, c.caption);
        ASSERT_NE(button, nullptr);
        // Worked out once, while the box is on screen, so that the second tap lands exactly where
        // the button stood.
        const engine::Vec2 centre = button->convertToWorldSpace(
            engine::Vec2(button->getContentSize().width / 2.f, button->getContentSize().height / 2.f));

        tap(centre);
        EXPECT_EQ(confirms, c.confirms);
        EXPECT_EQ(cancels, c.cancels);
        EXPECT_TRUE(shownDuringHook) << "the hook runs while the box is still shown";
        EXPECT_EQ(box->getParent(), nullptr);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(bannerVisible());

        tap(centre);
        EXPECT_EQ(confirms, c.confirms) << "a second tap reaches nothing";
        EXPECT_EQ(cancels, c.cancels);
    }
}

// The touch keeps id 1 through all three phases, as one finger would: it begins on the button and
// ends at (320, 1000), away from it. The phases are sent by hand because tap() has no Moved phase.
TEST_F(ConfirmationBoxButtonsTest, ATouchThatLeavesTheButtonBeforeItEndsDoesNothing) {
    ConfirmationBox* box = showCountingBox();
    engine::Button* yes = buttonCaptioned(box, "Yes");
    const engine::Vec2 centre = yes->convertToWorldSpace(
        engine::Vec2(yes->getContentSize().width / 2.f, yes->getContentSize().height / 2.f));
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouch(engine::EventTouch::Phase::Began, 1, centre);
    dispatcher->dispatchTouch(engine::EventTouch::Phase::Moved, 1, engine::Vec2(320.f, 1000.f));
    dispatcher->dispatchTouch(engine::EventTouch::Phase::Ended, 1, engine::Vec2(320.f, 1000.f));
    step();
    EXPECT_EQ(confirms, 0);
    EXPECT_EQ(box->getParent(), scene_);
    EXPECT_FALSE(bannerVisible());
}

TEST_F(ConfirmationBoxButtonsTest, ABoxWithoutHooksStillCloses) {
    for (bool single : {true, false}) {
        ConfirmationBox* box = show(ConfirmationBox::createWithMessage("Note", single, "", ""));
        engine::RefPtr<ConfirmationBox> kept(box);
        // The last button is the only one of the single box and one of the two in the other, so a
        // box must close by either kind of button when no hook is set.
        tapCentreOf(buttonsOf(box).back());
        EXPECT_EQ(box->getParent(), nullptr) << "single " << single;
        EXPECT_TRUE(bannerVisible());
    }
}

TEST_F(ConfirmationBoxButtonsTest, AHookMayOpenTheNextBoxAndTheBannerStaysHiddenUntilTheLastCloses) {
    ConfirmationBox* first = show(ConfirmationBox::createWithMessage("First", true, "", ""));
    ConfirmationBox* second = nullptr;
    bool secondConfirmed = false;
    // The hook runs while the first box is still shown, so for a moment both boxes keep the banner
    // hidden. The first one closing must give back only its own hold. The second box is added
    // directly instead of through show(), which would run a frame in the middle of the tap.
    first->onConfirm = [&] {
        second = ConfirmationBox::createWithMessage("Second", true, "", "");
        second->onConfirm = [&secondConfirmed] { secondConfirmed = true; };
        scene_->addChild(second, kBoxZOrder);
    };

    tapCentreOf(buttonsOf(first).front());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getParent(), scene_);
    EXPECT_EQ(labelWithText(second->content, "Second")->getString(), "Second");
    EXPECT_FALSE(bannerVisible()) << "the second box is still shown";

    tapCentreOf(buttonsOf(second).front());
    EXPECT_TRUE(secondConfirmed);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_TRUE(bannerVisible());
}

TEST_F(ConfirmationBoxButtonsTest, AHookMayReplaceTheBoxsHooks) {
    ConfirmationBox* box = show(ConfirmationBox::createWithMessage("Again?", true, "", ""));
    int runs = 0;
    // The assignment destroys the stored hook, with its captured `runs` and `box`, while that hook
    // is running, unless the box calls it from a copy. Any change to how the box calls its hooks
    // has to keep this case working.
    box->onConfirm = [&runs, box] {
        ++runs;
        box->onConfirm = nullptr;
    };
    tapCentreOf(buttonsOf(box).front());
    EXPECT_EQ(runs, 1);
}

TEST_F(ConfirmationBoxButtonsTest, ABoxThatGoesWithItsSceneUnansweredGivesTheBannerBack) {
    show(ConfirmationBox::createWithMessage("Left open", true, "", ""));
    ASSERT_FALSE(bannerVisible());
    // No button is pressed and no frame runs before the check, so the banner must come back as the
    // box leaves the scene, not on a later step.
    scene_->removeAllChildren();
    EXPECT_TRUE(bannerVisible());
}

TEST_F(ConfirmationBoxButtonsTest, ABoxThatIsNeverShownGivesTheBannerBackWhenItIsDropped) {
    ConfirmationBox::createWithMessage("Never added", true, "", "");
    // The banner is hidden from the creation of a box, before it has a parent. A box made and then
    // forgotten would therefore keep it hidden until the box is destroyed.
    ASSERT_FALSE(bannerVisible());
    step();  // the frame's end drains the autorelease pool
    EXPECT_TRUE(bannerVisible());
}

TEST_F(ConfirmationBoxButtonsTest, ButtonsStandWhereTheyAreAnchored) {
    // The anchors make the positions independent of the captions' widths. The single button is
    // centred on 210; the left edge of "Yes" stands 15 to the right, at 225, and the right edge of
    // "No" 15 to the left, at 195.
    struct Case {
        bool single;
        const char* caption;
        engine::Vec2 anchor;
        engine::Vec2 position;
    };
    // Small content: 420 wide, so the middle is at 210.
    for (const Case& c :
         {Case{true, "OK", {0.5f, 0.f}, {210.f, 20.f}}, Case{false, "Yes", {0.f, 0.f}, {225.f, 20.f}},
          Case{false, "No", {1.f, 0.f}, {195.f, 20.f}}}) {
        SCOPED_TRACE(c.caption);
        ConfirmationBox* box =
            show(ConfirmationBox::createWithMessage("", c.single, c.single ? "OK" : "Yes", "No"));
        engine::Button* button = buttonCaptioned(box, c.caption);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getAnchorPoint(), c.anchor);
        EXPECT_EQ(button->getPosition(), c.position);
        // Removed by hand, as nothing was tapped; otherwise the boxes of the three rows would pile
        // up in the scene.
        box->removeFromParent();
    }
}

TEST_F(ConfirmationBoxButtonsTest, TheConfirmButtonStandsRightOfTheCancelButton) {
    ConfirmationBox* box = show(ConfirmationBox::createWithMessage("", false, "Yes", "No"));
    const engine::Rect yes = buttonCaptioned(box, "Yes")->getBoundingBox();
    const engine::Rect no = buttonCaptioned(box, "No")->getBoundingBox();
    EXPECT_GT(yes.getMinX(), no.getMaxX());
    // The gap is 225 - 195 = 30, whatever the widths of the two buttons.
    EXPECT_FLOAT_EQ(yes.getMinX() - no.getMaxX(), 30.f);
    EXPECT_GE(no.getMinX(), 0.f) << "both buttons fit the small frame";
    EXPECT_LE(yes.getMaxX(), box->content->getContentSize().width);
}

TEST_F(ConfirmationBoxButtonsTest, TheBannerIsAskedToHideOnShowAndToShowOnClose) {
    // The log may already hold calls from the set-up, so the test counts from here.
    const size_t before = platform::Advertising::getInstance().log().calls().size();
    ConfirmationBox* box = show(ConfirmationBox::createWithMessage("", true, "", ""));
    tapCentreOf(buttonsOf(box).front());
    const std::vector<std::string>& calls = platform::Advertising::getInstance().log().calls();
    // Exactly two new calls: a box that asked twice for the same thing would fail. The ASSERT also
    // guards the two indexes below.
    ASSERT_EQ(calls.size(), before + 2);
    EXPECT_EQ(calls[before], "hideBanner");
    EXPECT_EQ(calls[before + 1], "showBanner");
}

}  // namespace
