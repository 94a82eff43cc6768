// Every kind of box on its frame: the full-screen veil, the frame picture, the content panel, the
// buttons' captions, and the banner hidden while it is shown.

#include <functional>

#include "confirmation_box_fixture.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/ui/image_view.h"
#include "services/engine/ui/layout.h"
#include "support/case_name.h"

namespace {

// One row of the table that drives the shared test. The box comes from a function, not a ready
// pointer, because the table is built before any test's SetUp, while a box may only be made once
// the scene is running. The other fields are what the finished box is compared with.
struct Kind {
    const char* name;
    std::function<ConfirmationBox*()> make;
    const char* framePicture;
    engine::Size contentSize;
    // Caption keys from right to left (confirm first); empty: the caption is given literally below.
    std::vector<std::string> captionKeys;
};

// Runs one test body over every row of kinds(). The sheets are loaded here because some of the
// boxes rely on their callers having loaded them.
class ConfirmationBoxKindTest : public ConfirmationBoxTest, public ::testing::WithParamInterface<Kind> {
  protected:
    // The base set-up comes first, so the sheets are added once the scene and asset folder are in
    // place.
    void SetUp() override {
        ConfirmationBoxTest::SetUp();
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        cache->addSpriteFramesWithFile("spritemaps/ShopSpriteMap-0001.plist");
        cache->addSpriteFramesWithFile("spritemaps/StageSelectionSpriteMap-0001.plist");
    }
};

// Half of these widths gives the centre x that contents are placed at: 240 in a big box, 210 in a
// small one.
const engine::Size kBig(480.f, 750.f);
const engine::Size kSmall(420.f, 350.f);

std::vector<Kind> kinds() {
    // The two message rows pass empty captions, so the default caption keys are the ones expected
    // for them.
    return {
        {"single_message",
         [] { return ConfirmationBox::createWithMessage("Hello", true, "", ""); },
         "Interface/Box/small_bg.png",
         kSmall,
         {"confirmation_box_confirm"}},
        {"double_message",
         [] { return ConfirmationBox::createWithMessage("Hello", false, "", ""); },
         "Interface/Box/small_bg.png",
         kSmall,
         {"confirmation_box_confirm", "confirmation_box_cancel"}},
        {"loot",
         [] { return ConfirmationBox::createLootReceivedBox("glove", "A glove"); },
         "Interface/Box/big_bg.png",
         kBig,
         {"confirmation_box_confirm"}},
        {"pack",
         [] {
             // Two lines make a list panel 2 * 40 - 1 = 79 points high.
             return ConfirmationBox::createPackReceivedBox("gold", {"1 a", "2 b"});
         },
         "Interface/Box/big_bg.png",
         kBig,
         {"confirmation_box_confirm"}},
        {"purchase",
         [] { return ConfirmationBox::createPurchaseConfirmationBox("gold", "Gold", "5 GG", ""); },
         "Interface/Box/big_bg.png",
         kBig,
         {"shop_buy_confirm_button", "shop_buy_cancel_button"}},
        {"unlock",
         [] { return ConfirmationBox::createStageUnlockBox(); },
         "Interface/Box/small_bg.png",
         kSmall,
         {"stage_selection_unlock", "confirmation_box_cancel"}},
        {"code",
         [] { return ConfirmationBox::createCodeInputBox(); },
         "Interface/Box/small_bg.png",
         kSmall,
         {"settings_reward_code_send", "confirmation_box_cancel"}},
        {"rewards",
         [] {
             // A single reward takes the one-entry layout, in the middle of the items panel.
             return ConfirmationBox::createStageRewardsReceivedBox("Loot", {{"gold", 3}});
         },
         "Interface/Box/big_bg.png",
         kBig,
         {"confirmation_box_confirm"}},
        {"level_up",
         [] {
             // One gain is enough for the list panel to be made; with an empty map the box has
             // none.
             return ConfirmationBox::createLevelUpBox("umehara", {{"HP", "+5"}});
         },
         "Interface/Box/big_bg.png",
         kBig,
         {"confirmation_box_confirm"}},
    };
}

TEST_P(ConfirmationBoxKindTest, ShowsItsFrameOverTheWholeScreenWithTheBannerHidden) {
    const Kind& kind = GetParam();
    // Checked before the box is made, so that the hidden banner further down can only be the box's
    // doing.
    ASSERT_TRUE(bannerVisible());
    ConfirmationBox* box = show(kind.make());
    ASSERT_NE(box, nullptr);

    EXPECT_FALSE(bannerVisible());
    EXPECT_EQ(box->getLocalZOrder(), kBoxZOrder);
    // The size equals the design view, and with anchor and position at zero the box covers it from
    // corner to corner.
    EXPECT_EQ(box->getContentSize(), engine::Size(640.f, 1136.f));
    EXPECT_EQ(box->getAnchorPoint(), engine::Vec2(0.f, 0.f));
    EXPECT_EQ(box->getPosition(), engine::Vec2(0.f, 0.f));
    EXPECT_TRUE(box->isTouchEnabled());
    EXPECT_EQ(box->getBackGroundColorType(), engine::Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(box->getBackGroundColor(), engine::Color3B(0, 0, 0));
    // Out of 255, so the black veil is about 39% opaque and the scene stays visible behind it.
    EXPECT_EQ(box->getBackGroundColorOpacity(), 100);

    const std::vector<engine::ImageView*> pictures = findAll<engine::ImageView>(box, "ImageView");
    ASSERT_FALSE(pictures.empty());
    // The search lists nodes in drawing order, so the first picture is the one drawn beneath the
    // others. A picture added to the box ahead of the frame would break this.
    engine::ImageView* frame = pictures.front();
    EXPECT_EQ(frame->getParent(), box);
    EXPECT_TRUE(shows(frame, kind.framePicture));
    EXPECT_EQ(frame->getPosition(), engine::Vec2(320.f, 568.f));
    EXPECT_FLOAT_EQ(frame->getScale(), 0.9f);

    // The content hangs on the box beside the frame, not inside it, so the frame's 0.9 scale does
    // not shrink the texts and buttons.
    EXPECT_EQ(box->content->getParent(), box);
    EXPECT_EQ(box->content->getContentSize(), kind.contentSize);
    EXPECT_EQ(box->content->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(box->content->getPosition(), engine::Vec2(320.f, 568.f));

    const std::vector<engine::Button*> buttons = buttonsOf(box);
    // The count rules out an extra button. The loop below then finds each caption wherever it
    // stands, so the right-to-left order of the keys is not checked here.
    ASSERT_EQ(buttons.size(), kind.captionKeys.size());
    for (const std::string& key : kind.captionKeys) {
        EXPECT_NE(buttonCaptioned(box, text(key)), nullptr) << key;
    }
    for (engine::Button* button : buttons) {
        EXPECT_EQ(button->getTitleFontName(), box->mainFont);
        EXPECT_FLOAT_EQ(button->getTitleFontSize(), 30.f);
        EXPECT_EQ(button->getTitleColor(), engine::Color3B(0, 0, 0));
        EXPECT_FLOAT_EQ(button->getScale(), 1.1f);
        EXPECT_TRUE(button->isNormalTextureLoaded());
        EXPECT_TRUE(button->isPressedTextureLoaded());
    }
    EXPECT_TRUE(everythingInsideTheFrame(box));
}

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the same namespace as the row type.
void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name << " on " << kind.framePicture;
}

// Each row becomes its own test. GoogleTest demands unique names made of letters, digits and
// underscores, which binds the name of a new row.
INSTANTIATE_TEST_SUITE_P(EveryKind, ConfirmationBoxKindTest, ::testing::ValuesIn(kinds()),
                         velmora_test::caseName<Kind>);

TEST_F(ConfirmationBoxTest, FontsFollowTheLanguage) {
    // Has to come before the box is made, because the language is read when the language manager
    // is first used.
    useLanguage(2);
    ConfirmationBox* box = show(ConfirmationBox::createWithMessage("", true, "", ""));
    EXPECT_EQ(box->mainFont, "kiloji_p.ttf");
    EXPECT_EQ(box->purchaseFont, "kiloji_b.ttf");
    EXPECT_EQ(box->detailFont, "Arial_Unicode.ttf");
}

TEST_F(ConfirmationBoxTest, SwallowsEveryTouchBeneathIt) {
    engine::Layout* beneath = engine::Layout::create();
    beneath->setContentSize(engine::Size(640.f, 1136.f));
    beneath->setTouchEnabled(true);
    int touched = 0;
    beneath->addClickEventListener([&touched](engine::Ref*) { ++touched; });
    scene_->addChild(beneath);
    // This tap proves that the layer does receive touches at this point. Without it, a count that
    // stays at 1 under the box would say nothing.
    tap(engine::Vec2(20.f, 20.f));
    ASSERT_EQ(touched, 1);

    ConfirmationBox* box = show(ConfirmationBox::createWithMessage("Hello", true, "", ""));
    // Near one corner, the centre and near the opposite corner: the first and last fall on the
    // veil, the middle one on the content.
    for (const engine::Vec2& point :
         {engine::Vec2(20.f, 20.f), engine::Vec2(320.f, 568.f), engine::Vec2(630.f, 1130.f)}) {
        tap(point);
    }
    EXPECT_EQ(touched, 1);
    EXPECT_EQ(box->getParent(), scene_) << "a touch outside the buttons does not close the box";
}

TEST_F(ConfirmationBoxTest, LoadsTheInterfaceSheetWhenItIsNotLoaded) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // The sheet must be absent first, or the check after showing the box would pass whatever the
    // box did.
    ASSERT_FALSE(cache->isSpriteFramesWithFileLoaded("spritemaps/InterfaceSpriteMap-0001.plist"));
    show(ConfirmationBox::createWithMessage("", true, "", ""));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("spritemaps/InterfaceSpriteMap-0001.plist"));
}

}  // namespace
