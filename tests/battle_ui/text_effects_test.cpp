// Speech bubbles, fading notices and the flying damage and healing numbers.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle_ui/visual_extras.h"
#include "effects_fixture.h"
#include "services/engine/core/ref.h"
#include "services/engine/scene/label.h"
#include "services/engine/ui/layout.h"
#include "services/language_manager.h"
#include "support/case_name.h"

namespace {

// Gives null unless the node has exactly one child and that child is a label, so a test that gets
// a label back has also shown that nothing else was put on the panel.
engine::Label* labelIn(const engine::Node* node) {
    if (!node || node->getChildrenCount() != 1) return nullptr;
    return dynamic_cast<engine::Label*>(node->getChildren().front());
}

// The speaker sits in the layer at z-order 900, so its parent is where the bubble is expected to
// appear. The timing adds up to 78 frames: 60 held and 18 fading.
TEST_F(EffectsTest, ABubbleSitsAboveItsSpeakerForASecondThenFadesOut) {
    engine::Node* speaker = engine::Node::create();
    speaker->setPosition(engine::Vec2(100.f, 200.f));
    layer_->addChild(speaker, 900);
    VisualExtras::showBubbleMessage(speaker, "Not enough cost!");

    // The two children are the speaker and the bubble. The bubble joins the speaker's parent
    // instead of the speaker itself, so it would not move along with the speaker.
    ASSERT_EQ(layer_->getChildrenCount(), 2u);
    // The reference keeps the panel alive after the layer drops it, so the last check still
    // compares a valid pointer. The label is the panel's child and lives as long as the panel
    // does.
    engine::RefPtr<engine::Sprite> panel = static_cast<engine::Sprite*>(layer_->getChildren().back());
    EXPECT_TRUE(shows(panel, "Interface/Box/alert_bg.png"));
    EXPECT_EQ(panel->getLocalZOrder(), 1136);
    EXPECT_EQ(panel->getAnchorPoint(), engine::Vec2(0.f, 0.f));
    // With its anchor at the lower left corner, the panel's origin is its position: the speaker's
    // x of 100, and 50 points above the speaker's y of 200.
    EXPECT_EQ(panel->getBoundingBox().origin, engine::Vec2(100.f, 250.f));

    engine::Label* label = labelIn(panel);
    ASSERT_TRUE(label);
    const engine::Size size = panel->getContentSize();
    EXPECT_EQ(label->getString(), "Not enough cost!");
    EXPECT_EQ(label->getFontName(), LanguageManager::getInstance()->getFontName(FontType::Speech));
    EXPECT_FLOAT_EQ(label->getFontSize(), 20.f);
    EXPECT_EQ(label->getColor(), engine::Color3B::black());
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_FLOAT_EQ(label->getMaxLineWidth(), size.width * 0.7f);
    EXPECT_EQ(label->getPosition(), engine::Vec2(size.width / 2.f, size.height * 0.66f));

    // 60 frames shown whole, then 18 fading (the text with the panel), then gone.
    step(60);
    EXPECT_EQ(label->getDisplayedOpacity(), 255);
    // Nine of the 18 fading frames leave about half of 255, near 127. The bounds of 100 and 160
    // leave room for rounding and for a frame's difference.
    step(9);
    EXPECT_LT(label->getDisplayedOpacity(), 160);
    EXPECT_GT(label->getDisplayedOpacity(), 100);
    // This is frame 77, one short of the end. The next step reaches 78 and must take the panel off
    // the layer.
    step(8);
    EXPECT_TRUE(layerHolds(panel));
    step(1);
    EXPECT_FALSE(layerHolds(panel));
}

TEST_F(EffectsTest, ABubbleForASpeakerOutsideTheSceneIsLoggedAndNotShown) {
    // No parent owns this speaker, so the reference held here is what keeps it alive during the
    // call.
    engine::RefPtr<engine::Node> speaker = engine::Node::create();
    VisualExtras::showBubbleMessage(speaker, "Hello");
    VisualExtras::showBubbleMessage(nullptr, "Hello");
    EXPECT_TRUE(log_.has("VisualExtras: A bubble without a parent of its speaker; nothing is shown."));
    EXPECT_TRUE(log_.has("VisualExtras: A bubble without a speaker; nothing is shown."));
}

TEST_F(EffectsTest, AFadingNoticeShowsOnBlackInTheScreenCentreAndFadesOverASecond) {
    VisualExtras::showFadingMessage(layer_, "The stage has been restored.");
    engine::RefPtr<engine::Layout> panel = dynamic_cast<engine::Layout*>(onlyEffect());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getLocalZOrder(), 1137);
    EXPECT_EQ(panel->getBackGroundColorType(), engine::Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(panel->getBackGroundColor(), engine::Color3B::black());
    EXPECT_EQ(panel->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // The centre is half of a screen of 640 by 1136 points.
    EXPECT_EQ(panel->getPosition(), engine::Vec2(320.f, 568.f));

    engine::Label* label = labelIn(panel);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getFontName(), LanguageManager::getInstance()->getFontName(FontType::General));
    EXPECT_FLOAT_EQ(label->getFontSize(), 30.f);
    EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 590.f);
    const engine::Size text = label->getContentSize();
    // The panel is the text plus 20 points on each side, which is why the label's lower left
    // corner is expected at 20, 20 below.
    EXPECT_EQ(panel->getContentSize(), engine::Size(text.width + 40.f, text.height + 40.f));
    EXPECT_NEAR(label->getBoundingBox().origin.x, 20.f, 0.001f);
    EXPECT_NEAR(label->getBoundingBox().origin.y, 20.f, 0.001f);

    // Half of the 60 frames leaves half of 255, about 127. Frame 59 still has the panel and frame
    // 60 removes it.
    step(30);
    EXPECT_NEAR(label->getDisplayedOpacity(), 127, 2);
    step(29);
    EXPECT_TRUE(layerHolds(panel));
    step(1);
    EXPECT_FALSE(layerHolds(panel));
}

TEST_F(EffectsTest, ALongNoticeWrapsWithinTheScreen) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "Every zombie has left the classroom. ";
    VisualExtras::showFadingMessage(layer_, text);
    engine::Node* panel = onlyEffect();
    ASSERT_TRUE(panel);
    // The widest line is 590 points and the margins add 40, so 630 is the most the panel may take
    // of the 640 point screen.
    EXPECT_LE(panel->getContentSize().width, 630.f);
    EXPECT_GT(labelIn(panel)->getStringNumLines(), 1u);
}

// The function that adds the number is part of the row, so damage and healing run through the same
// test body and differ just in colour and scale.
struct NumberCase {
    std::string name;
    std::function<void(engine::Node*, const std::string&, const engine::Vec2&, AttackTextType)> add;
    AttackTextType type;
    engine::Color3B colour;
    float scale;
};

class FlyingNumberTest : public EffectsTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(FlyingNumberTest, JumpsUpAndRightWhileFadingForASecond) {
    const NumberCase& row = GetParam();
    row.add(layer_, "128", engine::Vec2(200.f, 300.f), row.type);
    engine::RefPtr<engine::Label> label = dynamic_cast<engine::Label*>(onlyEffect());
    ASSERT_TRUE(label);
    ASSERT_TRUE(label->getBitmapTextLayout());
    EXPECT_EQ(label->getString(), "128");
    EXPECT_EQ(label->getColor(), row.colour);
    EXPECT_FLOAT_EQ(label->getScale(), row.scale);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getLocalZOrder(), 1136);
    // The number starts 30 points above the position it was given: 300 becomes 330.
    EXPECT_EQ(label->getPosition(), engine::Vec2(200.f, 330.f));

    // Half-way it is at the top of its one hop: half the move plus the hop's height.
    step(30);
    // The whole move is 20 right and 20 up. Half-way that gives x 210, and y 330 + 10 from the
    // move + 10 from the hop = 350.
    EXPECT_NEAR(label->getPositionX(), 210.f, 0.01f);
    EXPECT_NEAR(label->getPositionY(), 350.f, 0.01f);
    EXPECT_NEAR(label->getOpacity(), 127, 2);
    step(29);
    EXPECT_TRUE(layerHolds(label));
    step(1);
    EXPECT_FALSE(layerHolds(label));
    // The label left the layer on this frame but is still held here, so its final state can be
    // read. The y is 350 again, now from the full move of 20 with the hop back at zero.
    EXPECT_NEAR(label->getPositionX(), 220.f, 0.01f);
    EXPECT_NEAR(label->getPositionY(), 350.f, 0.01f);
    EXPECT_EQ(label->getOpacity(), 0);
}

const engine::Color3B kPurple{99, 39, 255};

// A critical hit sets the larger scale for both kinds, but changes the colour of damage alone.
// Damage over time looks like a normal hit, and healing stays green in its three rows.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FlyingNumberTest,
    ::testing::Values(NumberCase{"damage_normal", VisualExtras::addDamageText, AttackTextType::Normal,
                                 kPurple, 0.6f},
                      NumberCase{"damage_critical", VisualExtras::addDamageText, AttackTextType::Critical,
                                 engine::Color3B::red(), 0.9f},
                      NumberCase{"damage_over_time", VisualExtras::addDamageText,
                                 AttackTextType::DamageOverTime, kPurple, 0.6f},
                      NumberCase{"healing_normal", VisualExtras::addHealingText, AttackTextType::Normal,
                                 engine::Color3B::green(), 0.6f},
                      NumberCase{"healing_critical", VisualExtras::addHealingText, AttackTextType::Critical,
                                 engine::Color3B::green(), 0.9f},
                      NumberCase{"healing_over_time", VisualExtras::addHealingText,
                                 AttackTextType::DamageOverTime, engine::Color3B::green(), 0.6f}),
    velmora_test::caseName<NumberCase>);

}  // namespace
