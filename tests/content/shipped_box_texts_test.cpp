// The stage map's welcome box in every language: its message, written over the small box at its size,
// stays inside the box and above its button.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "content/shipped_text_test.h"
#include "services/confirmation_box.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/scene/label.h"
#include "services/engine/ui/button.h"
#include "services/game_language.h"
#include "services/language_manager.h"
#include "services/text_placeholders.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace {

constexpr const char* kInterfaceSheet = "spritemaps/InterfaceSpriteMap-0001.plist";

struct LanguageCase {
    const char* name;
    GameLanguage language;
};

// gtest finds this overload through the argument's namespace and prints the short name in failure
// output instead of the raw bytes of the struct.
void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << c.name;
}

class ShippedBoxTexts : public velmora_test::ShippedTextTest,
                        public ::testing::WithParamInterface<LanguageCase> {
  protected:
    // The base fixture is set up first, then the sheet, then the language, which must be in place
    // before the test body asks for localized texts. A failed assertion here makes gtest skip the
    // body.
    void SetUp() override {
        ShippedTextTest::SetUp();
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kInterfaceSheet));
        useLanguage(GetParam().language);
    }
};

TEST_P(ShippedBoxTexts, TheStartingGoldMessageFitsItsBoxAboveTheButton) {
    const std::string message = fillPlaceholders(localizedText("starting_gold_message"), {"500"});
    ConfirmationBox* box =
        ConfirmationBox::createWithMessage(message, true, localizedText("starting_gold_button"), "");
    ASSERT_NE(box, nullptr);
    scene_->addChild(box);
    engine::Label* label = nullptr;
    // Picks the label by its whole filled-in text, since the content may hold others. The last
    // match wins, and no match leaves null, which the assertion below turns into a stop.
    for (auto* candidate : velmora_testing::findAllOfType<engine::Label>(box->content)) {
        if (candidate->getString() == message) label = candidate;
    }
    ASSERT_NE(label, nullptr);
    auto* button = velmora_testing::findFirstOfType<engine::Button>(box->content);
    ASSERT_NE(button, nullptr);
    // World bounds put the label, the content and the button in one coordinate space, whatever
    // their parents.
    const engine::Rect text = velmora_testing::worldBounds(label);
    const engine::Rect inside = velmora_testing::worldBounds(box->content);
    EXPECT_LE(text.getMaxY(), inside.getMaxY()) << message;
    EXPECT_GE(text.getMinX(), inside.getMinX()) << message;
    EXPECT_LE(text.getMaxX(), inside.getMaxX()) << message;
    // Y grows upward, so the text's lower edge may touch the button's top but not pass it: with
    // the top at 200, 200 passes and 199 fails.
    EXPECT_GE(text.getMinY(), velmora_testing::worldBounds(button).getMaxY()) << message;
}

// gtest allows only letters, digits and underscores in these names, hence zh_Hans rather than
// zh-Hans.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedBoxTexts,
                         ::testing::Values(LanguageCase{"en", GameLanguage::English},
                                           LanguageCase{"ja", GameLanguage::Japanese},
                                           LanguageCase{"zh_Hans", GameLanguage::ChineseSimplified},
                                           LanguageCase{"zh_Hant", GameLanguage::ChineseTraditional},
                                           LanguageCase{"es", GameLanguage::Spanish}),
                         velmora_test::caseName<LanguageCase>);

}  // namespace
