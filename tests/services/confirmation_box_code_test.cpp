// The reward-code box: the field, typing into it as a player does (tap, then the keyboard), the limit of
// eight characters, and what its buttons hand back.

#include "confirmation_box_fixture.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/scene/sprite_scale9.h"
#include "services/engine/ui/text_field.h"

namespace {

// All three hooks record their runs, so that a test can show not only that the right one ran but
// also that the others stayed silent.
class CodeInputBoxTest : public ConfirmationBoxTest {
  protected:
    ConfirmationBox* showCodeBox() {
        ConfirmationBox* box = show(ConfirmationBox::createCodeInputBox());
        box->onCodeSubmitted = [this](const std::string& code) { submitted.push_back(code); };
        box->onConfirm = [this] { ++confirms; };
        box->onCancel = [this] { ++cancels; };
        return box;
    }
    // Taps the field to bring up the keyboard and types.
    void type(ConfirmationBox* box, const std::string& typed) {
        tapCentreOf(box->codeField);
        // Text goes only to a field that has the keyboard. A failed ASSERT leaves just this
        // helper, so the calling test still goes on to its own checks.
        ASSERT_TRUE(box->codeField->isAttachedWithIME());
        // The whole text arrives in one call, so the length limit has to cut it, not merely refuse
        // the next key.
        box->codeField->insertText(typed);
    }

    // A list rather than the last code, so that comparing it with a single entry also proves the
    // hook ran once.
    std::vector<std::string> submitted;
    int confirms = 0;
    int cancels = 0;
};

TEST_F(CodeInputBoxTest, TheFieldStandsUnderThePromptOnItsGrayBackground) {
    ConfirmationBox* box = showCodeBox();
    engine::TextField* field = box->codeField;
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getParent(), box->content);
    EXPECT_EQ(field->getContentSize(), engine::Size(200.f, 80.f));
    EXPECT_EQ(field->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(field->getPosition(), engine::Vec2(210.f, 165.f));
    EXPECT_FLOAT_EQ(field->getFontSize(), 30.f);
    EXPECT_EQ(field->getTextColor(), engine::Color4B(0, 0, 0, 255));
    EXPECT_TRUE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getMaxLength(), 8);
    EXPECT_EQ(field->getReturnType(), engine::TextField::KeyboardReturnType::DONE);

    const std::vector<engine::Scale9Sprite*> backgrounds =
        findAll<engine::Scale9Sprite>(field, "Scale9Sprite");
    // An ASSERT, because the checks below index the first entry.
    ASSERT_EQ(backgrounds.size(), 1u);
    EXPECT_EQ(backgrounds[0]->getPreferredSize(), engine::Size(200.f, 80.f));
    EXPECT_EQ(backgrounds[0]->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Interface/gray.png"));

    engine::Label* prompt = labelWithText(box->content, text("reward_code_introduce"));
    ASSERT_NE(prompt, nullptr);
    // Both stand on the middle of the 420 wide content. The field reaches from 125 to 205 (165
    // plus or minus 40), which leaves the prompt at 280 above it.
    EXPECT_EQ(prompt->getPosition(), engine::Vec2(210.f, 280.f));
    EXPECT_NE(buttonCaptioned(box, text("settings_reward_code_send")), nullptr);
}

TEST_F(CodeInputBoxTest, SendHandsBackTheTypedCodeCutToEightCharacters) {
    struct Case {
        const char* typed;
        const char* code;
    };
    // The limit counts characters, not bytes. "ab€d€fgh" takes 12 bytes and is kept whole, and
    // only the ninth character, the last €, is dropped; a cut after eight bytes would split the
    // second € in two.
    const Case cases[] = {
        {"VALID", "VALID"},
        {"S-1234567890", "S-123456"},
        // Eight characters of three bytes each, and more.
        {"コードコードコードコ", "コードコードコー"},
        {"ab€d€fgh€", "ab€d€fgh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        submitted.clear();
        ConfirmationBox* box = showCodeBox();
        type(box, c.typed);
        // The field itself already shows the cut text, so the player sees before sending exactly
        // what will be handed back.
        EXPECT_EQ(box->codeField->getString(), c.code);
        tapCentreOf(buttonCaptioned(box, text("settings_reward_code_send")));
        EXPECT_EQ(submitted, std::vector<std::string>{c.code});
        EXPECT_EQ(confirms, 0) << "the code hook replaces onConfirm";
        EXPECT_EQ(scene_->getChildrenCount(), 0u);
    }
}

TEST_F(CodeInputBoxTest, CancelRunsOnlyOnCancel) {
    ConfirmationBox* box = showCodeBox();
    type(box, "ABC");
    tapCentreOf(buttonCaptioned(box, text("confirmation_box_cancel")));
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(submitted.empty());
    EXPECT_EQ(confirms, 0);
}

TEST_F(CodeInputBoxTest, WithoutACodeHookSendRunsOnConfirm) {
    ConfirmationBox* box = showCodeBox();
    // An empty code hook makes the box fall back on onConfirm, which takes no argument, so the
    // typed code reaches nobody.
    box->onCodeSubmitted = nullptr;
    type(box, "ABC");
    tapCentreOf(buttonCaptioned(box, text("settings_reward_code_send")));
    EXPECT_EQ(confirms, 1);
}

TEST_F(CodeInputBoxTest, ClosingTheBoxPutsTheKeyboardAway) {
    // The reference keeps the field readable after the box has left the scene. A field still
    // attached then would leave the keyboard up with nothing to type into.
    engine::RefPtr<ConfirmationBox> box(showCodeBox());
    type(box, "AB");
    tapCentreOf(buttonCaptioned(box, text("settings_reward_code_send")));
    EXPECT_FALSE(box->codeField->isAttachedWithIME());
}

TEST_F(CodeInputBoxTest, OtherBoxesHaveNoField) {
    ConfirmationBox* box = show(ConfirmationBox::createWithMessage("?", false, "", ""));
    // Code that handles boxes of either kind has to check the field for null first.
    EXPECT_EQ(box->codeField, nullptr);
}

}  // namespace
