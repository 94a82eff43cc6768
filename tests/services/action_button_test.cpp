// The selection panel's picture button: its parts and where they stand, touches, and the grayscale look.

#include "services/action_button.h"

#include "confirmation_box_fixture.h"
#include "services/engine/render/program_state.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/scene/sprite.h"
#include "services/language_manager.h"

namespace {

using ActionButtonTest = ConfirmationBoxTest;

// One size is checked, 90 by 120, so x = 45 is half the width, while the heights 70, 0 and 20 are
// pinned for this size alone.
TEST_F(ActionButtonTest, HoldsAnEmptyPictureAndTwoOutlinedLabels) {
    ActionButton* button = ActionButton::create(engine::Size(90.f, 120.f));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), engine::Size(90.f, 120.f));
    EXPECT_TRUE(button->isTouchEnabled());

    // ASSERT ends the test on a null picture, so the checks below cannot dereference it.
    ASSERT_NE(button->picture, nullptr);
    EXPECT_EQ(button->picture->getParent(), button);
    EXPECT_EQ(button->picture->getSpriteFrame(), nullptr);
    EXPECT_EQ(button->picture->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(button->picture->getPosition(), engine::Vec2(45.f, 70.f));
    EXPECT_FLOAT_EQ(button->picture->getScale(), 0.8f);

    struct Expected {
        engine::Label* label;
        float size;
        engine::Vec2 position;
    };
    const std::string font = LanguageManager::getInstance()->getFontName(FontType::General);
    // The anchor (0.5, 0) makes a label's position its bottom centre, so the value label's lower
    // edge sits 20 above the title's, both centred on x = 45.
    for (const Expected& e : {Expected{button->titleLabel, 18.f, {45.f, 0.f}},
                              Expected{button->valueLabel, 25.f, {45.f, 20.f}}}) {
        ASSERT_NE(e.label, nullptr);
        EXPECT_EQ(e.label->getParent(), button);
        EXPECT_EQ(e.label->getString(), "");
        EXPECT_EQ(e.label->getFontName(), font);
        EXPECT_FLOAT_EQ(e.label->getFontSize(), e.size);
        EXPECT_EQ(e.label->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
        EXPECT_EQ(e.label->getPosition(), e.position);
        EXPECT_TRUE(e.label->isOutlineEnabled());
        EXPECT_FLOAT_EQ(e.label->getOutlineWidth(), 1.f);
        EXPECT_EQ(e.label->getOutlineColor(), engine::Color4B(0, 0, 0, 255));
    }
}

// Centred on (300, 200), the 90 by 120 button covers x from 255 to 345 and y from 140 to 260. The
// first tap lands in the middle and the second, at x = 400, misses by 55, so one ENDED is
// expected.
TEST_F(ActionButtonTest, TheOwnersTouchHandlingHearsATapOnIt) {
    ActionButton* button = ActionButton::create(engine::Size(90.f, 120.f));
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setPosition(engine::Vec2(300.f, 200.f));
    int ended = 0;
    // Counting ENDED alone keeps the other events of the same tap out of the total.
    button->addTouchEventListener([&ended](engine::Ref*, engine::Widget::TouchEventType type) {
        if (type == engine::Widget::TouchEventType::ENDED) ++ended;
    });
    scene_->addChild(button);
    tap(engine::Vec2(300.f, 200.f));
    tap(engine::Vec2(400.f, 200.f));
    EXPECT_EQ(ended, 1);
}

TEST_F(ActionButtonTest, GrayscaleModeSwitchesThePicturesProgram) {
    engine::ShaderProgramCache* programs = engine::ShaderProgramCache::getInstance();
    engine::ShaderProgram* grayscale =
        engine::ShaderProgramCache::createProgramFromFiles("GrayscaleShader.vsh", "GrayscaleShader.fsh");
    ASSERT_NE(grayscale, nullptr);
    // The button finds the program by this name, so it has to be registered before the mode is
    // switched on.
    programs->addProgram(grayscale, "GrayscaleProgram");
    ActionButton* button = ActionButton::create(engine::Size(90.f, 120.f));

    button->setGrayScaleMode(true);
    ASSERT_NE(button->picture->getProgramState(), nullptr);
    EXPECT_EQ(button->picture->getProgramState()->getProgram(), grayscale);
    EXPECT_EQ(button->picture->getBlendFunc(), engine::BlendMode::NonPremultiplied);

    // Switching off does not clear the program state: the picture must hold one with the cache's
    // standard program.
    button->setGrayScaleMode(false);
    ASSERT_NE(button->picture->getProgramState(), nullptr);
    EXPECT_EQ(button->picture->getProgramState()->getProgram(),
              programs->getProgram(engine::ShaderProgramCache::kPositionTextureColorNoMVP));
}

TEST_F(ActionButtonTest, WithoutTheGrayscaleProgramThePictureKeepsItsLook) {
    // The capture has to exist before the call whose line it should catch.
    velmora_test::LogCapture log;
    ActionButton* button = ActionButton::create(engine::Size(90.f, 120.f));
    // This needs a cache without "GrayscaleProgram"; one left registered by the test above would
    // give the picture a program state and fail the null check.
    button->setGrayScaleMode(true);
    EXPECT_EQ(button->picture->getProgramState(), nullptr);
    EXPECT_TRUE(log.contains("ActionButton: no shader program \"GrayscaleProgram\" is registered"));
}

}  // namespace
