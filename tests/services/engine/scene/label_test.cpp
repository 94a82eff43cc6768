// Labels measured and drawn through the real fonts of the built asset folder.

#include "services/engine/scene/label.h"

#include <gtest/gtest.h>

#include "services/engine/assets/texture_cache.h"
#include "services/engine/core/director.h"
#include "services/engine/render/draw_list.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/text/font_resolver.h"
#include "services/engine/text/text_layout_cache.h"
#include "services/engine/text/utf8.h"
#include "support/test_paths.h"

namespace {

using engine::Color4B;
using engine::DrawList;
using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::Vec2;

// A Latin font of the content pack's fallback table.
constexpr const char* kFont = "PatrickHand-Regular.ttf";

// Gives each test the real asset folder and font lookup, and afterwards clears the shared engine
// state the labels used. Labels are measured and drawn without a running scene.
class LabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({velmora_test::assetsDir()});
        // Sends font names through the same search paths as other assets. The lookup runs when a
        // font is asked for, so the paths above must be set before the first label is made.
        engine::FontResolver::getInstance().setPathResolver([](const std::string& name) {
            return engine::FileUtils::getInstance()->fullPathForFilename(name);
        });
    }
    void TearDown() override {
        // The pool goes first: labels made by the create functions are still waiting in it and
        // should be released while the director and the caches exist.
        engine::AutoreleasePool::getInstance().clear();
        engine::Director::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::TextLayoutCache::shared().clear();
        engine::FontResolver::getInstance().reset();
    }
    // Builds the style a label with the same settings should use, so tests can call the layout
    // code directly. Zero for the width means no wrapping, zero for the outline means none.
    static engine::TextStyle style(float size, float maxWidth = 0.f, float outline = 0.f) {
        engine::TextStyle s;
        s.fontName = kFont;
        s.fontSize = size;
        s.maxLineWidth = maxWidth;
        s.outlineWidth = outline;
        return s;
    }
    // Records the label's draw commands without a renderer and returns them in drawing order.
    static std::vector<DrawList::Command> draw(const Label* label) {
        DrawList list;
        label->draw(list, label->getNodeToWorldTransform());
        return list.getCommands();
    }
    // Counts code points and not bytes, leaving out spaces and line feeds, which draw no quad.
    static size_t visibleGlyphs(const std::string& text) {
        size_t n = 0;
        for (char32_t cp : engine::decodeUtf8(text)) n += (cp != U' ' && cp != U'\n');
        return n;
    }
};

struct SizeCase {
    const char* text;
    float size;
    float maxWidth;
    float outline;
};

TEST_F(LabelTest, ContentSizeIsTheLaidOutText) {
    const SizeCase cases[] = {
        {"Stage cleared", 40.f, 0.f, 0.f},
        {"Stage cleared", 40.f, 0.f, 2.f},
        {"The quick brown fox jumps over the lazy dog", 30.f, 200.f, 0.f},
        {"ステージをクリアしました：おめでとう", 30.f, 150.f, 1.f},
        {"two\nlines", 25.f, 0.f, 0.f},
        {"", 25.f, 0.f, 0.f},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithTTF(c.text, kFont, c.size, c.maxWidth);
        ASSERT_NE(label, nullptr);
        if (c.outline > 0.f) label->enableOutline(Color4B(0, 0, 0, 255), c.outline);
        // The expected size comes from laying out the same text directly, so no font measurements
        // are written into the test. The style must include the outline, because it widens the
        // text.
        const engine::TextLayout expected = engine::layoutText(style(c.size, c.maxWidth, c.outline), c.text);
        EXPECT_EQ(label->getContentSize(), expected.size);
        EXPECT_EQ(label->getStringNumLines(), expected.lines.size());
        if (c.maxWidth > 0.f) {
            EXPECT_GT(label->getStringNumLines(), 1u) << "long enough to wrap";
            // The limit applies to the letters alone and the outline adds its width on both sides:
            // with 150 and an outline of 1 the label may be 152 wide.
            EXPECT_LE(label->getContentSize().width, c.maxWidth + 2.f * c.outline);
        }
    }
}

TEST_F(LabelTest, DefaultsAndBadValuesKeepTheOldState) {
    Label* label = Label::createWithTTF("Gold", kFont, 30.f);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(label->isCascadeOpacityEnabled());
    const Size before = label->getContentSize();
    // None of these calls may change the label: sizes must be above zero and the other values must
    // not be negative. The content size follows from the text, so setting it by hand has no effect
    // either.
    label->setFontSize(0.f);
    label->setMaxLineWidth(-1.f);
    label->setLineHeight(-3.f);
    label->enableOutline(Color4B(0, 0, 0, 255), 0.f);
    label->setContentSize(Size(5.f, 5.f));
    EXPECT_EQ(label->getFontSize(), 30.f);
    EXPECT_EQ(label->getMaxLineWidth(), 0.f);
    EXPECT_FALSE(label->isOutlineEnabled());
    EXPECT_EQ(label->getContentSize(), before);
    // At creation there is no earlier size to fall back on, so a size of zero gives null instead
    // of a label.
    EXPECT_EQ(Label::createWithTTF("x", kFont, 0.f), nullptr);
}

TEST_F(LabelTest, MeasuresAgainOnlyWhenTheTextOrItsShapeChanges) {
    Label* label = Label::createWithTTF("Gold", kFont, 30.f);
    // The layout's address serves as the sign of a new measurement: as long as it stays the same,
    // the text was not laid out again.
    const engine::TextLayout* first = label->getTextLayout();
    label->setTextColor(Color4B(255, 0, 0, 255));
    // Setting the string it already has counts as no change.
    label->setString("Gold");
    label->setVerticalAlignment(TextVAlignment::Bottom);
    label->setOpacity(10);
    EXPECT_EQ(label->getTextLayout(), first);
    label->setString("Gold!");
    EXPECT_NE(label->getTextLayout(), first);
    const float width = label->getContentSize().width;
    label->setFontSize(60.f);
    // Doubling the font size should about double the width. The factor 1.5 leaves room for
    // rounding in the glyph measurements.
    EXPECT_GT(label->getContentSize().width, width * 1.5f);
    label->setLineHeight(26.f);
    // There is only one line, so the line height is the whole content height.
    EXPECT_EQ(label->getContentSize().height, 26.f);
}

TEST_F(LabelTest, FixedBoxPlacesTheTextByAlignment) {
    Label* label =
        Label::createWithTTF("Hi", kFont, 20.f, 0.f, TextHAlignment::Center, TextVAlignment::Center);
    // Must be read before setDimensions(), because from then on the content size is the box and no
    // longer the text.
    const Size text = label->getContentSize();
    label->setDimensions(300.f, 200.f);
    EXPECT_EQ(label->getContentSize(), Size(300.f, 200.f));
    // The origin is measured from the box's lower left corner. Centring halves the free space,
    // Right and Top use all of it, and Left and Bottom use none.
    EXPECT_EQ(label->getTextOrigin(), Vec2((300.f - text.width) * 0.5f, (200.f - text.height) * 0.5f));
    label->setAlignment(TextHAlignment::Right, TextVAlignment::Top);
    EXPECT_EQ(label->getTextOrigin(), Vec2(300.f - text.width, 200.f - text.height));
    label->setAlignment(TextHAlignment::Left, TextVAlignment::Bottom);
    EXPECT_EQ(label->getTextOrigin(), Vec2());
}

TEST_F(LabelTest, OutlineIsDrawnUnderEveryLetter) {
    const std::string text = "Level up";
    Label* label = Label::createWithTTF(text, kFont, 30.f);
    label->setTextColor(Color4B(255, 255, 255, 255));
    label->enableOutline(Color4B(0, 0, 0, 255), 2.f);
    label->setOpacity(128);
    const auto commands = draw(label);
    const size_t glyphs = visibleGlyphs(text);
    // "Level up" has 7 visible letters, so 14 quads: first the 7 outlines, then the 7 fills. With
    // this order no outline can cover the letter next to it.
    ASSERT_EQ(commands.size(), 2 * glyphs);
    for (size_t i = 0; i < commands.size(); ++i) {
        const engine::DrawQuad& quad = commands[i].quad;
        const bool outline = i < glyphs;
        // The label's opacity scales both alphas alike, 255 x 128 / 255 = 128.
        EXPECT_EQ(quad.color, outline ? Color4B(0, 0, 0, 128) : Color4B(255, 255, 255, 128)) << i;
        ASSERT_NE(quad.coverage, nullptr);
        // Each quad is as large as its coverage map, one cell per point, so glyphs are drawn
        // without being stretched.
        EXPECT_EQ(quad.corners[1].x - quad.corners[0].x, static_cast<float>(quad.coverageWidth));
        EXPECT_EQ(quad.corners[2].y - quad.corners[0].y, static_cast<float>(quad.coverageHeight));
    }
    // Entries 0 and glyphs are the outline and the fill of the same letter.
    EXPECT_GT(commands[0].quad.coverageWidth, commands[glyphs].quad.coverageWidth) << "the outline is wider";
    label->setVisible(true);
    // A fully transparent label adds no commands at all, even though it is visible.
    label->setOpacity(0);
    EXPECT_TRUE(draw(label).empty());
}

TEST_F(LabelTest, LetterRangeCountsCharactersNotBytes) {
    const std::string price = "300 GG";
    const std::string question = "ステージを" + price + "で開けますか";
    Label* label = Label::createWithTTF(question, kFont, 40.f, 420.f);
    label->setTextColor(Color4B(0, 0, 0, 255));
    // find() gives a byte offset. The five characters before the price take 3 bytes each in UTF-8,
    // so byte 15 becomes character 5.
    const size_t start = engine::charIndexFromByteOffset(question, question.find(price));
    ASSERT_EQ(start, 5u);
    // The arguments are a start and a count. The price has 6 characters, space included, so
    // letters 5..10 turn red, and the checks below look at both sides of each end.
    label->setTextColorRange(start, engine::utf8Length(price), Color4B(255, 0, 0, 255));
    EXPECT_EQ(label->getLetterColor(4), Color4B(0, 0, 0, 255));
    EXPECT_EQ(label->getLetterColor(5), Color4B(255, 0, 0, 255));
    EXPECT_EQ(label->getLetterColor(10), Color4B(255, 0, 0, 255));
    EXPECT_EQ(label->getLetterColor(11), Color4B(0, 0, 0, 255));

    size_t red = 0;
    for (const auto& command : draw(label)) red += command.quad.color == Color4B(255, 0, 0, 255);
    EXPECT_EQ(red, visibleGlyphs(price)) << "the space of the price draws nothing";
}

TEST_F(LabelTest, BitmapFontLabelDrawsFromItsPage) {
    EXPECT_EQ(Label::createWithBMFont("fonts/no_such.fnt", "1"), nullptr);
    Label* label = Label::createWithBMFont("fonts/dmg_numbers.fnt", "1234");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isBitmapFont());
    // Loads the font a second time, apart from the label, to get the expected layout and the path
    // of its page.
    const auto font = engine::BitmapFont::load(
        engine::FileUtils::getInstance()->fullPathForFilename("fonts/dmg_numbers.fnt"));
    ASSERT_TRUE(font);
    EXPECT_EQ(label->getContentSize(), font->layout("1234").size);
    label->setColor(engine::Color3B(255, 0, 0));
    const auto commands = draw(label);
    ASSERT_EQ(commands.size(), 4u);
    // The page texture is cached under its path, so the label's quads must point at that very
    // object and not at a second copy.
    const engine::Texture2D* page = engine::TextureCache::getInstance()->getTextureForKey(font->pages()[0]);
    ASSERT_NE(page, nullptr);
    for (const auto& command : commands) {
        EXPECT_EQ(command.quad.texture, page);
        EXPECT_EQ(command.quad.color, Color4B(255, 0, 0, 255));
    }
    // The size of a bitmap font is fixed by its page, so this call must leave the layout as it
    // was.
    label->setFontSize(10.f);
    EXPECT_EQ(label->getContentSize(), font->layout("1234").size) << "bitmap fonts have one size";
}

}  // namespace
