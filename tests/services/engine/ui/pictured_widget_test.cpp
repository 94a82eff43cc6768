// Buttons, image views and sliders over the generated test sheet.

#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/image_view.h"
#include "services/engine/ui/slider.h"
#include "ui_test_support.h"

namespace {

using engine::Button;
using engine::ImageView;
using engine::Size;
using engine::Slider;
using engine::Vec2;
using Res = engine::Widget::TextureResType;

// Checks how buttons, image views and sliders pick, size and swap their pictures, using the frames
// test_a, test_b and test_c of the generated sheet. The set-up loads that sheet once the base
// fixture has pointed the file search at the asset folder. State is read from the widgets' own
// renderers: which one is visible, its colour, its scale or its width. The slider fixture builds
// on this one and adds a log of reported percentages.
class PicturedWidgetTest : public ui_test::UiTest {
  protected:
    void SetUp() override {
        // Has to run first, since the sheet is looked up through the search path it sets.
        UiTest::SetUp();
        loadTestSheet();
    }
    // Returns the first visible renderer in the order normal, clicked, disabled, or null when all
    // three are hidden. A match with the disabled one therefore also proves that the other two are
    // hidden.
    static const engine::Sprite* shown(const Button* button) {
        for (const engine::Sprite* s :
             {button->getRendererNormal(), button->getRendererClicked(), button->getRendererDisabled()}) {
            if (s->isVisible()) return s;
        }
        return nullptr;
    }
};

TEST_F(PicturedWidgetTest, ButtonShowsThePictureOfItsState) {
    Button* button = Button::create("test_a.png", "test_b.png", "", Res::PLIST);
    ASSERT_NE(button, nullptr);
    button->setPosition(320.f, 500.f);
    scene_->addChild(button);
    EXPECT_EQ(button->getContentSize(), Size(40.f, 30.f));
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(shown(button), button->getRendererNormal());

    down({320, 500});
    EXPECT_EQ(shown(button), button->getRendererClicked());
    up({320, 500});
    EXPECT_EQ(shown(button), button->getRendererNormal());

    button->setBright(false);
    EXPECT_EQ(shown(button), button->getRendererNormal()) << "no disabled picture: the normal one, dimmed";
    EXPECT_EQ(button->getRendererNormal()->getColor(), Button::kDimmedColor);
    // The button is already in the disabled look here, so loading the picture alone has to switch
    // the renderer shown.
    button->loadTextureDisabled("test_c.png", Res::PLIST);
    EXPECT_EQ(shown(button), button->getRendererDisabled());
    button->setBright(true);
    EXPECT_EQ(shown(button), button->getRendererNormal());
    // The normal renderer was dimmed while it stood in for the disabled picture, so its colour has
    // to be restored as well.
    EXPECT_EQ(button->getRendererNormal()->getColor(), engine::Color3B::white());
}

TEST_F(PicturedWidgetTest, ButtonNormalPictureChangesLaterAndMissingOnesKeepTheOld) {
    Button* button = Button::create("test_a.png", "", "", Res::PLIST);
    button->loadTextureNormal("test_c.png", Res::PLIST);
    EXPECT_EQ(button->getContentSize(), Size(64.f, 64.f));
    // A frame that cannot be found leaves the earlier picture and its 64 x 64 size in place.
    button->loadTextureNormal("no_such_frame.png", Res::PLIST);
    EXPECT_EQ(button->getContentSize(), Size(64.f, 64.f));
    EXPECT_TRUE(button->isNormalTextureLoaded());
    // Asked for by file path instead of by frame name, and the size follows the new picture again.
    button->loadTextureNormal("test/test_picture.png", Res::LOCAL);
    EXPECT_EQ(button->getContentSize(), Size(33.f, 17.f));
}

TEST_F(PicturedWidgetTest, ButtonWithoutPicturesAtASetSizeCentresItsTitle) {
    Button* button = Button::create();
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(150.f, 80.f));
    button->setTitleText("Start");
    button->setTitleFontSize(40.f);
    button->setTitleColor(engine::Color3B::black());
    EXPECT_EQ(button->getContentSize(), Size(150.f, 80.f)) << "the title does not resize a sized button";
    engine::Label* title = button->getTitleRenderer();
    // Half of 150 x 80, the middle of the button in its own coordinates.
    EXPECT_EQ(title->getPosition(), Vec2(75.f, 40.f));
    EXPECT_EQ(title->getString(), "Start");
    EXPECT_EQ(title->getFontSize(), 40.f);
    EXPECT_EQ(button->getTitleColor(), engine::Color3B::black());
    title->enableOutline(engine::Color4B(0, 0, 0, 255), 2.f);
    EXPECT_TRUE(title->isOutlineEnabled());
}

TEST_F(PicturedWidgetTest, PressedActionZoomsWhileHeld) {
    Button* button = Button::create("test_a.png", "", "", Res::PLIST);
    button->setPosition(320.f, 500.f);
    scene_->addChild(button);
    down({320, 500});
    EXPECT_EQ(button->getRendererNormal()->getScale(), 1.f) << "off by default";
    up({320, 500});
    button->setPressedActionEnabled(true);
    button->setZoomScale(0.2f);
    down({320, 500});
    // The zoom is added to the normal scale: 1 + 0.2 = 1.2, and the release brings it back to 1.
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScale(), 1.2f);
    up({320, 500});
    EXPECT_EQ(button->getRendererNormal()->getScale(), 1.f);
}

TEST_F(PicturedWidgetTest, ImageViewStaysEmptyUntilItFindsItsPicture) {
    ImageView* image = ImageView::create();
    EXPECT_FALSE(image->hasTexture());
    EXPECT_EQ(image->getContentSize(), Size());
    image->loadTexture("no_such_frame.png", Res::PLIST);
    EXPECT_FALSE(image->hasTexture());
    image->loadTexture("test_b.png", Res::PLIST);
    EXPECT_TRUE(image->hasTexture());
    EXPECT_EQ(image->getContentSize(), Size(100.f, 20.f));
    // Unlike the first failed load, this one happens with a picture already shown, so the size
    // must stay at 100 x 20 and not drop to zero.
    image->loadTexture("no_such_frame.png", Res::PLIST);
    EXPECT_EQ(image->getContentSize(), Size(100.f, 20.f)) << "keeps the picture it shows";
}

TEST_F(PicturedWidgetTest, TouchEnabledImageViewTakesTaps) {
    ImageView* image = ImageView::create("test_c.png", Res::PLIST);
    image->setPosition(100.f, 100.f);
    image->setTouchEnabled(true);
    scene_->addChild(image);
    ui_test::EventLog log;
    log.attach(image);
    tap({120, 120});
    EXPECT_EQ(log.joined(), "BEGAN ENDED");
}

class SliderTest : public PicturedWidgetTest {
  protected:
    // A 100-point bar (test_b) centred at (320, 500): its left end at x = 270.
    Slider* makeSlider() {
        Slider* slider = Slider::create();
        slider->loadBarTexture("test_b.png", Res::PLIST);
        slider->loadProgressBarTexture("test_b.png", Res::PLIST);
        slider->loadSlidBallTextures("test_a.png", "", "", Res::PLIST);
        slider->setPosition(320.f, 500.f);
        scene_->addChild(slider);
        slider->addEventListener([this, slider](engine::Ref*, Slider::EventType type) {
            if (type == Slider::EventType::ON_PERCENTAGE_CHANGED) changes_.push_back(slider->getPercent());
        });
        return slider;
    }
    // Percentages reported by the slider's change event, in order; setting a percentage from code
    // must leave it empty.
    std::vector<int> changes_;
};

TEST_F(SliderTest, PercentIsClamped) {
    Slider* slider = makeSlider();
    const std::pair<int, int> cases[] = {{50, 50}, {-5, 0}, {100, 100}, {250, 100}, {0, 0}};
    for (const auto& [given, expected] : cases) {
        slider->setPercent(given);
        EXPECT_EQ(slider->getPercent(), expected) << given;
    }
    slider->setPercent(40);
    // At 40 of 100 on a 100-point bar the ball sits at x = 40 and the progress bar is 40 wide,
    // both in the slider's own coordinates.
    EXPECT_FLOAT_EQ(slider->getSlidBallRenderer()->getPositionX(), 40.f);
    EXPECT_FLOAT_EQ(slider->getProgressBarRenderer()->getContentSize().width, 40.f);
    EXPECT_TRUE(changes_.empty()) << "setting from code reports nothing";
    // A maximum of 0 is refused and the earlier 100 stays.
    slider->setMaxPercent(0);
    EXPECT_EQ(slider->getMaxPercent(), 100);
}

TEST_F(SliderTest, DraggingReportsEveryChange) {
    Slider* slider = makeSlider();
    // The bar runs from x = 270 to 370, so 290 gives 20 and 300 gives 30. The move to (300, 501)
    // changes only the height and reports nothing, 400 lies past the right end and gives 100, and
    // the release at the same point adds no further entry.
    down({290, 500});
    move({300, 500});
    move({300, 501});
    move({400, 500});
    up({400, 500});
    EXPECT_EQ(changes_, (std::vector<int>{20, 30, 100}));
    EXPECT_EQ(slider->getPercent(), 100);
}

}  // namespace
