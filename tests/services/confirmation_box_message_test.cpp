// The message box and the boxes with one text: where the text stands, its font and width, and the
// captions the caller gives or the default ones.

#include "confirmation_box_fixture.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/ui/image_view.h"

namespace {

// Pins down the plain message in a small box of 420 x 350. The label is looked up by its text
// among the content's direct children, so a button with the same caption could not be mistaken for
// it.
TEST_F(ConfirmationBoxTest, TheMessageStandsInTheUpperThirdAcrossTheWholeWidth) {
    ConfirmationBox* box = show(ConfirmationBox::createWithMessage("Out of time seeds", true, "", ""));
    engine::Label* message = labelWithText(box->content, "Out of time seeds");
    ASSERT_NE(message, nullptr);
    // y counts from the bottom, so two thirds of 350, about 233.3, is where the upper third
    // begins; 210 is half the width.
    EXPECT_EQ(message->getPosition(), engine::Vec2(210.f, 350.f * 2.f / 3.f));
    EXPECT_EQ(message->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(message->getFontName(), box->mainFont);
    EXPECT_FLOAT_EQ(message->getFontSize(), 40.f);
    EXPECT_FLOAT_EQ(message->getMaxLineWidth(), 420.f);
    EXPECT_EQ(message->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(message->getVerticalAlignment(), engine::TextVAlignment::Center);
    EXPECT_EQ(message->getTextColor(), engine::Color4B(0, 0, 0, 255));
}

TEST_F(ConfirmationBoxTest, ALongMessageWrapsInsideTheBox) {
    const std::string longText =
        "A message long enough to need more than one line inside the small box frame";
    ConfirmationBox* box = show(ConfirmationBox::createWithMessage(longText, true, "", ""));
    // Found by the unbroken text, so wrapping must not write line breaks into the label's string.
    engine::Label* message = labelWithText(box->content, longText);
    ASSERT_NE(message, nullptr);
    EXPECT_GT(message->getStringNumLines(), 1u);
    // The wrap width is 420; two points of slack are allowed for the measured width of the
    // laid-out text.
    EXPECT_LE(message->getContentSize().width, 420.f + 2.f);
}

TEST_F(ConfirmationBoxTest, CaptionsAreTheCallersOrTheDefaultOnes) {
    struct Case {
        bool single;
        std::string confirm;
        std::string cancel;
        std::vector<std::string> expected;
    };
    // The defaults are read first and must not be empty, or a default caption could not be told
    // from a blank one.
    const std::string ok = text("confirmation_box_confirm");
    const std::string cancel = text("confirmation_box_cancel");
    ASSERT_FALSE(ok.empty());
    ASSERT_FALSE(cancel.empty());
    // An empty argument selects the default for that button alone, so one given and one default
    // caption can be mixed. A single-button box pays no heed to the cancel caption, even when one
    // is given.
    const Case cases[] = {
        {true, "", "", {ok}},          {true, "Close", "ignored", {"Close"}},
        {false, "", "", {ok, cancel}}, {false, "Yes", "", {"Yes", cancel}},
        {false, "", "No", {ok, "No"}}, {false, "Yes", "No", {"Yes", "No"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confirm + "/" + c.cancel);
        ConfirmationBox* box = show(ConfirmationBox::createWithMessage("?", c.single, c.confirm, c.cancel));
        const std::vector<engine::Button*> buttons = buttonsOf(box);
        // Checked before the loop, which uses the button's index to read the expected captions.
        ASSERT_EQ(buttons.size(), c.expected.size());
        // The confirm button is made first.
        for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->getTitleText(), c.expected[i]);
        box->removeFromParent();
    }
}

TEST_F(ConfirmationBoxTest, TheLootReceivedBoxLoadsTheShopSheetAndShowsItsItemOnTheBackdrop) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Shows that the sheet is not there beforehand, so its presence afterwards is the box's own
    // work.
    ASSERT_FALSE(cache->isSpriteFramesWithFileLoaded("spritemaps/ShopSpriteMap-0001.plist"));
    ConfirmationBox* box = show(ConfirmationBox::createLootReceivedBox("glove", "You got a glove"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("spritemaps/ShopSpriteMap-0001.plist"));

    const std::vector<engine::ImageView*> pictures = findAll<engine::ImageView>(box->content, "ImageView");
    ASSERT_EQ(pictures.size(), 2u);
    // The backdrop has to come first: both pictures share one position, and the later one is drawn
    // on top. In the other order the backdrop would cover the item.
    EXPECT_TRUE(shows(pictures[0], "Interface/Box/loot_bg.png"));
    EXPECT_FLOAT_EQ(pictures[0]->getScale(), 0.85f);
    EXPECT_TRUE(shows(pictures[1], "Shop/Items/glove.png"));
    EXPECT_FLOAT_EQ(pictures[1]->getScale(), 0.9f);
    // Two thirds of the content's height, 750 * 2 / 3 = 500; the message below stands at one
    // third, 250.
    for (engine::ImageView* picture : pictures) EXPECT_EQ(picture->getPosition(), engine::Vec2(240.f, 500.f));

    engine::Label* message = labelWithText(box->content, "You got a glove");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getPosition(), engine::Vec2(240.f, 250.f));
    // The content's 480 less 50, which leaves 25 on each side of the centred text.
    EXPECT_FLOAT_EQ(message->getMaxLineWidth(), 430.f);
    EXPECT_FLOAT_EQ(message->getFontSize(), 40.f);

    const std::vector<engine::Button*> buttons = buttonsOf(box);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->getPosition(), engine::Vec2(240.f, 30.f));
}

// An unknown item name must not stop the box from being built. The picture view is still made,
// only without a texture, and the button is there, so the player can still close the box.
TEST_F(ConfirmationBoxTest, AnItemWithoutAPictureLeavesItsPictureEmpty) {
    ConfirmationBox* box = show(ConfirmationBox::createLootReceivedBox("no_such_item", "?"));
    const std::vector<engine::ImageView*> pictures = findAll<engine::ImageView>(box->content, "ImageView");
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_FALSE(pictures[1]->hasTexture());
    EXPECT_EQ(buttonsOf(box).size(), 1u);
}

}  // namespace
