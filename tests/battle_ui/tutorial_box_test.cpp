// The tutorials' instruction box and the final stage's skill name box: what they show, where and how
// big, and the skill name box's life from fading in to calling its owner back.

#include "battle_ui/tutorial_box.h"

#include <gtest/gtest.h>

#include <string>

#include "battle_ui/skill_name_box.h"
#include "effects_fixture.h"
#include "services/engine/assets/sprite_frame.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/ref.h"
#include "services/engine/scene/label.h"
#include "services/language_manager.h"
#include "testing/scene_query.h"

namespace {

using velmora_testing::findFirstOfType;
using velmora_testing::worldBounds;

constexpr const char* kInterfaceSheet = "spritemaps/InterfaceSpriteMap-0001.plist";
const engine::Color4B kBlack(0, 0, 0, 255);
// Longer than any skill name, to show the wrap.
const std::string kLongName = "The Teacher's Unending Lecture on the Fine Points of Classroom Discipline";

// Expected font names are asked for when a check runs, so the tests follow whatever the language
// manager currently gives.
std::string font(FontType type) {
    return LanguageManager::getInstance()->getFontName(type);
}

TEST_F(EffectsTest, ATutorialBoxWrapsItsBlackTextOnItsPictureAtTheGivenWidthAroundItsOrigin) {
    struct Case {
        const char* key;
        float width;
    };
    // The instructions at the widths the battle and the stage map give them.
    const Case cases[] = {{"Tutorial_1_Possess", 240.f},  {"Tutorial_Flame", 250.f},
                          {"Tutorial_Skills", 260.f},     {"Tutorial_Barrier", 250.f},
                          {"tutorial_level_up_0", 340.f}, {"tutorial_level_up_2", 340.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string text = LanguageManager::getInstance()->getStringForKey(c.key);
        // The box loads the sheet itself when the scene has not.
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kInterfaceSheet);
        TutorialBox* box = TutorialBox::create(text, c.width);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(kInterfaceSheet));
        // The box is placed by its middle: the picture and the text are both expected to be
        // centred on this point.
        box->setPosition(engine::Vec2(320.f, 818.f));
        layer_->addChild(box, 1148);
        step();

        auto* picture = findFirstOfType<engine::Sprite>(box);
        EXPECT_TRUE(shows(picture, "Interface/Box/tutorials_bg.png"));
        const engine::Rect pictureBounds = worldBounds(picture);
        // The scale is the width over 200, so a width of 240 gives 1.2 and 340 gives 1.7.
        EXPECT_NEAR(pictureBounds.size.width, c.width, 0.01f) << "scaled by the width over 200";
        expectNear(centreOf(pictureBounds), engine::Vec2(320.f, 818.f));

        auto* label = findFirstOfType<engine::Label>(box);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), text);
        EXPECT_EQ(label->getFontName(), font(FontType::BoxMessage));
        EXPECT_FLOAT_EQ(label->getFontSize(), 38.f);
        EXPECT_EQ(label->getTextColor(), kBlack);
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Center);
        EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::Center);
        const engine::Rect textBounds = worldBounds(label);
        EXPECT_LE(textBounds.size.width, c.width);
        expectNear(centreOf(textBounds), engine::Vec2(320.f, 818.f));
        EXPECT_GT(label->getStringNumLines(), 1u) << "the instructions wrap";
        // The font size is the same for the six cases, so a longer instruction needs more lines.
        // This check catches a text that has outgrown the picture at its width.
        EXPECT_LE(textBounds.size.height, pictureBounds.size.height)
            << "the picture holds the text of " << label->getStringNumLines() << " lines, "
            << textBounds.size.height;
        box->removeFromParent();
    }
}

class SkillNameBoxTest : public EffectsTest {
  protected:
    // The box showWithText put on the layer.
    engine::Node* box() const { return findFirstOfType<SkillNameBox>(layer_); }
    // Counts the calls to the box's callback, so a test can tell once from never or twice.
    CallCounter done_;
};

TEST_F(SkillNameBoxTest, TheBoxIsThePictureAtTwiceTheTextWidthWithTheTextOnItAboveTheField) {
    LanguageManager* language = LanguageManager::getInstance();
    // Two real skill names and one made to be too long, so that both short and wrapped texts go
    // through the same checks.
    for (const std::string& text : {language->getStringForKey("boss_skill_attack_all"),
                                    language->getStringForKey("boss_skill_attack_all_wipe"), kLongName}) {
        SCOPED_TRACE(text);
        SkillNameBox::showWithText(layer_, text, 1.f, done_.function());
        // The reference keeps the box valid for the checks, whatever happens on the layer.
        engine::RefPtr<engine::Node> shown = box();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->getLocalZOrder(), 1136);
        EXPECT_EQ(shown->getOpacity(), 0) << "it starts transparent";
        EXPECT_TRUE(shown->isCascadeOpacityEnabled());
        // The centre is half the 640 point width and 200 points below the top of a 1136 point
        // screen.
        expectNear(centreOf(worldBounds(shown.get())), engine::Vec2(320.f, 936.f));

        auto* label = findFirstOfType<engine::Label>(shown.get());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), text);
        EXPECT_EQ(label->getFontName(), font(FontType::General));
        EXPECT_FLOAT_EQ(label->getFontSize(), 30.f);
        EXPECT_EQ(label->getTextColor(), kBlack);
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Center);
        // The text wraps at 350 points, which also limits the picture, as it is twice as wide as
        // the text. A text 150 wide gets a picture 300 wide.
        EXPECT_LE(label->getContentSize().width, 350.f);
        expectNear(centreOf(worldBounds(label)), engine::Vec2(320.f, 936.f));

        auto* picture = findFirstOfType<engine::Sprite>(shown.get());
        EXPECT_TRUE(shows(picture, "FinalStage/interface/skill_box.png"));
        const engine::Rect pictureBounds = worldBounds(picture);
        EXPECT_NEAR(pictureBounds.size.width, 2.f * label->getContentSize().width, 0.01f);
        // The height uses the same factor as the width, so the picture keeps its proportions
        // however long the name is.
        EXPECT_NEAR(pictureBounds.size.height, picture->getContentSize().height * picture->getScale(), 0.01f)
            << "scaled evenly";
        EXPECT_NEAR(shown->getContentSize().width, pictureBounds.size.width, 0.01f) << "the picture's size";
        EXPECT_NEAR(shown->getContentSize().height, pictureBounds.size.height, 0.01f);
        expectNear(centreOf(pictureBounds), engine::Vec2(320.f, 936.f));
        // The box must go before the next text is shown, or box() could return this one again.
        shown->removeFromParent();
    }
}

TEST_F(SkillNameBoxTest, ItFadesInHoldsForTheDurationFadesOutThenGoesAndCallsBack) {
    // In frames of 1/60 s: full after 0.2 s, fading out from 0.2 + 0.2 + 1.0 s, gone after 0.2 + 0.2 more.
    SkillNameBox::showWithText(layer_, "Attack all", 1.f, done_.function());
    engine::RefPtr<engine::Node> shown = box();
    ASSERT_TRUE(shown);
    // The fade is logged during the call itself, before a single frame has passed.
    EXPECT_TRUE(log_.has("Fading in..."));

    // The changes fall at frames 12, 84, 96 and 108. The test looks one frame before and one after
    // each, at 11 and 13, 83 and 85, 95 and 97, 107 and 109, so rounding in the frame time cannot
    // upset it.
    step(11);
    EXPECT_GT(shown->getOpacity(), 0);
    EXPECT_LT(shown->getOpacity(), 255);
    step(2);
    EXPECT_EQ(shown->getOpacity(), 255);
    // The steps are written as differences between frame numbers: from 13 to 83 is 70 frames of
    // holding at full opacity.
    step(83 - 13);
    EXPECT_FALSE(log_.has("Fading out..."));
    EXPECT_EQ(shown->getOpacity(), 255);
    step(2);
    EXPECT_TRUE(log_.has("Fading out..."));
    step(95 - 85);
    EXPECT_GT(shown->getOpacity(), 0);
    step(2);
    EXPECT_EQ(shown->getOpacity(), 0);
    // The box is already transparent but stays on the layer for another 0.2 s. The callback waits
    // for that too, so its owner hears back only when the box is gone.
    step(107 - 97);
    EXPECT_TRUE(layerHolds(shown.get()));
    EXPECT_EQ(done_.calls, 0);
    step(2);
    EXPECT_FALSE(layerHolds(shown.get()));
    EXPECT_EQ(done_.calls, 1);
    // Another second of frames shows that the callback and the two log lines do not repeat.
    step(60);
    EXPECT_EQ(done_.calls, 1);
    EXPECT_EQ(log_.count("Fading in..."), 1);
    EXPECT_EQ(log_.count("Fading out..."), 1);
}

TEST_F(SkillNameBoxTest, APictureWithoutWidthIsLeftAtItsOwnSizeAndTheBoxStillRuns) {
    // The same picture, cut down to no width at all.
    constexpr const char* kPicture = "FinalStage/interface/skill_box.png";
    // The sprite frame cache is shared, so the picture is swapped there before the box is created
    // and looks it up by name.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* whole = frames->getSpriteFrameByName(kPicture);
    ASSERT_NE(whole, nullptr);
    // The texture is read from the whole frame before that frame is removed, as the removal may
    // free it. The new frame is 0 wide and 40 high.
    engine::RefPtr<engine::SpriteFrame> empty(
        engine::SpriteFrame::create(whole->getTexture(), engine::Rect(0.f, 0.f, 0.f, 40.f)));
    // The old frame is taken out first so that the name is free for the replacement.
    frames->removeSpriteFrameByName(kPicture);
    frames->addSpriteFrame(empty.get(), kPicture);
    SkillNameBox::showWithText(layer_, "Attack all", 1.f, done_.function());
    engine::RefPtr<engine::Node> shown = box();
    ASSERT_TRUE(shown);
    auto* picture = findFirstOfType<engine::Sprite>(shown.get());
    ASSERT_NE(picture, nullptr);
    // Fitting the picture to twice the text's width divides by the picture's own width, which is
    // zero here. The scale has to stay at 1 instead of becoming infinite.
    EXPECT_EQ(picture->getScaleX(), 1.f) << "not stretched by a division by its width";
    EXPECT_EQ(picture->getScaleY(), 1.f);
    // 120 frames is past the 108 a box lasts at this duration, so the callback must have come.
    step(120);
    EXPECT_EQ(done_.calls, 1);
}

// An owner that waits for the callback before going on would be stuck if a box that cannot be
// shown stayed silent. No frame is stepped here, so the call has to come from within showWithText.
TEST_F(SkillNameBoxTest, WithoutALayerTheCallerIsCalledBackAtOnce) {
    SkillNameBox::showWithText(nullptr, "Attack all", 1.f, done_.function());
    EXPECT_EQ(done_.calls, 1);
    EXPECT_TRUE(log_.has("SkillNameBox: \"Attack all\" cannot be shown."));
    EXPECT_FALSE(log_.has("Fading in..."));
}

}  // namespace
