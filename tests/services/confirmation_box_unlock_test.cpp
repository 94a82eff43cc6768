// The stage-unlock question: the price from the rules, coloured red inside the question in every
// language (letter indexes count characters, the question's text is searched by bytes).

#include "confirmation_box_fixture.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/ui/image_view.h"

namespace {

// Letter colours are compared whole, so the full alpha of 255 counts as well as the red or black.
const engine::Color4B kRed(255, 0, 0, 255);
const engine::Color4B kBlack(0, 0, 0, 255);

// The characters of `text` before byte `byte`, counted without the engine's helpers.
size_t charactersBefore(const std::string& text, size_t byte) {
    size_t count = 0;
    for (size_t i = 0; i < byte; ++i) {
        // In UTF-8 every byte after the first of a character has the form 10xxxxxx, so only the
        // other bytes are counted. For "é", stored as C3 A9, C3 counts and A9 does not, giving one
        // character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
    }
    return count;
}

// Makes the unlock box under different prices, languages and question texts and checks the colour
// of each letter, not only the text as a whole.
class StageUnlockBoxTest : public ConfirmationBoxTest {
  protected:
    engine::Label* question(const ConfirmationBox* box) {
        // The search also reaches the captions inside the buttons, so the parent is compared to
        // pass over them.
        for (engine::Label* label : labelsUnder(box->content)) {
            if (label->getParent() == box->content) return label;
        }
        return nullptr;
    }

    // Every letter of the price's first occurrence is red, every other letter black; all black when the
    // question does not hold the price.
    static void expectOnlyThePriceRed(const engine::Label* label, const std::string& price) {
        const std::string& shown = label->getString();
        const size_t priceByte = shown.find(price);
        // Turns the byte position into a letter index. In "é 750 GG" the price starts at byte 3
        // but is letter 2.
        const size_t first = priceByte == std::string::npos ? 0 : charactersBefore(shown, priceByte);
        // "750 GG" gives 6, the space included. A count of 0 makes the range below empty, so every
        // letter is then expected to be black.
        const size_t count = priceByte == std::string::npos ? 0 : charactersBefore(price, price.size());
        for (size_t i = 0; i < label->getStringLength(); ++i) {
            EXPECT_EQ(label->getLetterColor(i), i >= first && i < first + count ? kRed : kBlack)
                << "letter " << i;
        }
    }
};

TEST_F(StageUnlockBoxTest, ThePriceIsRedInsideTheQuestionInEveryLanguage) {
    for (int language = 1; language <= 5; ++language) {
        SCOPED_TRACE(language);
        // Cost and language are both written before the box is made, because each is read only
        // when its service is first used.
        writeStageUnlockCost(750);
        useLanguage(language);
        ConfirmationBox* box = show(ConfirmationBox::createStageUnlockBox());
        engine::Label* label = question(box);
        ASSERT_NE(label, nullptr);

        const std::string& shown = label->getString();
        ASSERT_NE(shown.find("750 GG"), std::string::npos) << shown;
        EXPECT_EQ(shown.find('%'), std::string::npos) << "the placeholder is filled";
        expectOnlyThePriceRed(label, "750 GG");
        EXPECT_EQ(label->getPosition(), engine::Vec2(210.f, 190.f));
        EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 420.f);
        EXPECT_NE(buttonCaptioned(box, text("stage_selection_unlock")), nullptr);
        EXPECT_NE(buttonCaptioned(box, text("confirmation_box_cancel")), nullptr);

        box->removeFromParent();
        // Drops the services so that the next round reads its own language; otherwise the first
        // one would stay in use.
        restartServices();
    }
}

TEST_F(StageUnlockBoxTest, ShowsTheKeyAboveTheQuestion) {
    // Loaded by the test before the box is made, so that the key's frame can be found.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "spritemaps/StageSelectionSpriteMap-0001.plist");
    ConfirmationBox* box = show(ConfirmationBox::createStageUnlockBox());
    const std::vector<engine::ImageView*> pictures = findAll<engine::ImageView>(box->content, "ImageView");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(shows(pictures[0], "StageSelection/Other/unlockKey.png"));
    EXPECT_EQ(pictures[0]->getPosition(), engine::Vec2(210.f, 300.f));
    EXPECT_FLOAT_EQ(pictures[0]->getScale(), 0.6f);
}

TEST_F(StageUnlockBoxTest, ATranslationWithoutThePriceOrWithStrayConversionsShowsSafely) {
    // A downloaded language file is searched before the shipped one.
    struct Case {
        const char* question;
        const char* shown;
    };
    // The first %s or %d takes the price and a second one vanishes. Flags, width, precision and
    // length are passed over, so the .3 does not cut "500 GG" to "500". %n and %p stay as written,
    // %% becomes one %, and a lone % at the end is kept.
    const Case cases[] = {
        {"Unlock this stage?", "Unlock this stage?"},
        {"%n%s%s for 100%%?", "%n500 GG for 100%?"},
        {"Pay %d now", "Pay 500 GG now"},
        {"%-08.3lls, %p%%", "500 GG, %p%"},
        {"Trailing %", "Trailing %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        writeStageUnlockCost(500);
        useLanguage(1);
        // Written before the box is made, since the file is read on first use. The question goes
        // into the JSON as it is, so a new case must not hold quotes or backslashes.
        writeFile("parameters/Interface-en.json",
                  std::string("{\"stage_selection_unlock_stage\": \"") + c.question + "\"}");
        ConfirmationBox* box = show(ConfirmationBox::createStageUnlockBox());
        engine::Label* label = question(box);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.shown);
        // The first case has no price in its text, so here this checks that nothing is coloured.
        expectOnlyThePriceRed(label, "500 GG");
        box->removeFromParent();
        restartServices();
    }
}

}  // namespace
