/*
 * Checks how engine::layoutText breaks, places, aligns and sizes text, using real fonts reached
 * through the fixture's fallback table. Widths are compared with other measured layouts or with
 * the face's own advance and kerning, so no font metric is written down as a number. A table
 * drives the line breaking cases; the tests after it cover monotonic widths, glyph positions, the
 * CJK fallback face, alignment, line height with outline, source character indexes and a missing
 * font. Positions are in a y-up space, so the first line has the largest baseline.
 */
#include "services/engine/text/text_layout.h"

#include <gtest/gtest.h>

#include "services/engine/text/font_resolver.h"
#include "services/engine/text/text_test_support.h"
#include "services/engine/text/utf8.h"
#include "support/case_name.h"

namespace {

using engine::TextHAlignment;
using engine::TextLayout;
using engine::TextStyle;

class TextLayoutTest : public text_test::TextTest {};

struct WrapCase {
    const char* name;
    std::string text;
    std::string limitText;  // the limit is this text's unwrapped width; empty: no limit
    std::vector<std::string> expected;
};

// GoogleTest finds this overload by argument type and prints the case name in its messages instead
// of dumping the struct's bytes.
void PrintTo(const WrapCase& c, std::ostream* out) {
    *out << c.name;
}

class TextWrapping : public text_test::TextTest, public ::testing::WithParamInterface<WrapCase> {};

// Runs one table row: lays out the text at the row's limit, compares the line texts exactly, then
// checks the geometry that must hold for every row.
TEST_P(TextWrapping, BreaksWhereAllowedAndEachLineFits) {
    const WrapCase& c = GetParam();
    TextStyle style = bodyStyle();
    // A maxLineWidth of 0 means no limit. Otherwise the limit is measured in the same style as the
    // text, so "aaa" as limit means exactly three of those letters fit, whatever the font's
    // metrics are.
    style.maxLineWidth = c.limitText.empty() ? 0.f : widthOf(style, c.limitText);
    const TextLayout layout = engine::layoutText(style, c.text);
    EXPECT_EQ(lineTexts(layout), c.expected);
    for (const engine::TextLine& line : layout.lines) {
        // A line with one glyph is exempt: when a single character is wider than the limit it
        // still needs a line, as in single_wide_character_overflows_alone. Anything longer could
        // have been broken and must fit.
        if (style.maxLineWidth > 0.f && line.glyphs.size() > 1) {
            EXPECT_LE(line.width, style.maxLineWidth) << line.text;
        }
    }
    // Empty lines count towards the height too: "a\n\nb\n" gives four lines and four line heights.
    // The empty text has no lines, so its height is 0.
    EXPECT_FLOAT_EQ(layout.size.height, static_cast<float>(c.expected.size()) * layout.lineHeight);
}

// Example for long_word_starts_on_its_own_line: with room for "aaaa", the nine-letter word does
// not share the line with the leading "a"; it starts a new line and is cut into 4, 4 and 1
// letters. Spaces at a wrap are dropped, while a trailing newline opens one more empty line.
INSTANTIATE_TEST_SUITE_P(
    Table, TextWrapping,
    ::testing::Values(
        WrapCase{"empty", "", "aaa", {}},
        WrapCase{"no_limit_keeps_one_line", "aaa bbb ccc", "", {"aaa bbb ccc"}},
        WrapCase{"latin_words", "aaa bbb ccc", "aaa bbb", {"aaa bbb", "ccc"}},
        WrapCase{"spaces_at_the_break_are_dropped", "aaa    aaa", "aaa", {"aaa", "aaa"}},
        WrapCase{"trailing_spaces_do_not_overflow", "aaa   ", "aaa", {"aaa"}},
        WrapCase{"long_word_breaks_by_character", "aaaaaaaaaa", "aaaa", {"aaaa", "aaaa", "aa"}},
        WrapCase{"long_word_starts_on_its_own_line", "a aaaaaaaaa", "aaaa", {"a", "aaaa", "aaaa", "a"}},
        WrapCase{"leading_spaces_that_fit_stay", "  aa aa", "  aa", {"  aa", "aa"}},
        WrapCase{"leading_spaces_that_do_not_fit_go", "  ab", "a", {"a", "b"}},
        WrapCase{"leading_spaces_after_a_newline_that_do_not_fit_go", "a\n   a", "a", {"a", "a"}},
        WrapCase{"cjk_run",
                 "\u3042\u3044\u3046\u3048\u304A\u304B\u304D\u304F\u3051\u3053",
                 "\u3042\u3044\u3046",
                 {"\u3042\u3044\u3046", "\u3048\u304A\u304B", "\u304D\u304F\u3051", "\u3053"}},
        WrapCase{"before_cjk_after_latin", "abc\u6F22", "abc", {"abc", "\u6F22"}},
        WrapCase{"after_cjk_before_latin", "\u6F22\u5B57ab", "\u6F22\u5B57", {"\u6F22\u5B57", "ab"}},
        WrapCase{"fullwidth_colon_is_a_break_point", "HP\uFF1A100", "HP\uFF1A", {"HP\uFF1A", "100"}},
        WrapCase{"mixed_sentence", "Tap \u6559\u5BA4 now", "Tap \u6559\u5BA4", {"Tap \u6559\u5BA4", "now"}},
        WrapCase{"explicit_newlines", "a\n\nb\n", "", {"a", "", "b", ""}},
        WrapCase{"newline_with_wrapping", "aaa aaa\naaa", "aaa", {"aaa", "aaa", "aaa"}},
        WrapCase{"carriage_returns_are_ignored", "a\r\nb", "", {"a", "b"}},
        WrapCase{"single_wide_character_overflows_alone", "\u6F22", "a", {"\u6F22"}}),
    velmora_test::caseName<WrapCase>);

// Measures every prefix of a text that mixes Latin, CJK, digits, spaces and kerning pairs such as
// "AV". Each added character must widen the line, even where kerning pulls two letters together or
// the face changes.
TEST_F(TextLayoutTest, WidthGrowsWithEveryCharacter) {
    const TextStyle style = bodyStyle();
    const std::u32string text = U"Wave \u6559\u5BA4\uFF1A12 AV To";
    float previous = 0.f;
    for (size_t n = 1; n <= text.size(); ++n) {
        // The prefix is cut in UTF-32 and encoded afterwards, so a cut can't fall inside a
        // multi-byte sequence.
        const float width = widthOf(style, engine::encodeUtf8(text.substr(0, n)));
        EXPECT_GT(width, previous) << n;
        previous = width;
    }
}

// Lays out the same text at growing limits and requires that the line count never rises and that
// the total width stays within each limit.
TEST_F(TextLayoutTest, WiderLimitNeverGivesMoreLines) {
    TextStyle style = bodyStyle(23.f);
    const std::string text =
        "The zombies are coming through the hall. \u751F\u5F92\u305F\u3061\u306F\u6559\u5BA4\u3092"
        "\u5B88\u308B\u3002 Call your classmates and hold the line until the bell rings!";
    const float unwrapped = widthOf(style, text);
    // Starting at the largest size_t lets the first, narrowest layout pass the comparison whatever
    // its line count.
    size_t previousLines = SIZE_MAX;
    for (float limit = 60.f; limit < unwrapped; limit += 40.f) {
        style.maxLineWidth = limit;
        const TextLayout layout = engine::layoutText(style, text);
        EXPECT_LE(layout.lines.size(), previousLines) << limit;
        EXPECT_LE(layout.size.width, limit) << limit;
        previousLines = layout.lines.size();
    }
    // The widest limit tried is still below the unwrapped width, so at least two lines must
    // remain. This also shows that the loop really exercised wrapping.
    EXPECT_GT(previousLines, 1u);
    // The limit is inclusive: a line exactly as wide as the limit is not broken.
    style.maxLineWidth = unwrapped;
    EXPECT_EQ(engine::layoutText(style, text).lines.size(), 1u);
}

// The distance between two pens is the left glyph's advance plus the kerning of the pair. Three
// Latin letters and one Japanese character cover pairs inside one face and a pair across two
// faces.
TEST_F(TextLayoutTest, GlyphsAdvanceByTheirWidthAndKerning) {
    const TextStyle style = bodyStyle(30.f);
    const TextLayout layout = engine::layoutText(style, "AVA\u65E5");
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& glyphs = layout.lines[0].glyphs;
    ASSERT_EQ(glyphs.size(), 4u);
    const engine::FontFace& latin = *layout.faces[0];
    EXPECT_FLOAT_EQ(glyphs[1].pen.x - glyphs[0].pen.x, latin.advance(U'A') + latin.kerning(U'A', U'V'));
    EXPECT_FLOAT_EQ(glyphs[2].pen.x - glyphs[1].pen.x, latin.advance(U'V') + latin.kerning(U'V', U'A'));
    EXPECT_FLOAT_EQ(glyphs[3].pen.x - glyphs[2].pen.x, latin.advance(U'A')) << "no kerning across faces";
    // The line width runs from the first pen to the end of the last glyph's advance, not to the
    // edge of its ink.
    EXPECT_FLOAT_EQ(layout.lines[0].width, glyphs[3].pen.x - glyphs[0].pen.x + glyphs[3].advance);
    for (const auto& glyph : glyphs) EXPECT_FLOAT_EQ(glyph.pen.y, layout.lines[0].baseline);
}

// A glyph's face is an index into layout.faces, where 0 is the style's own face and 1 the
// fallback. The fullwidth colon counts as CJK here, so only "H" and "P" use face 0.
TEST_F(TextLayoutTest, JapaneseInALatinFontComesFromTheCjkFace) {
    const TextStyle style = bodyStyle(24.f);
    const TextLayout layout = engine::layoutText(style, "HP\uFF1A\u65E5\u672C");
    ASSERT_EQ(layout.faces.size(), 2u);
    EXPECT_EQ(layout.faces[0]->path(), text_test::kDejaVuSans);
    EXPECT_EQ(layout.faces[1]->path(), text_test::kNotoCjk);
    const auto& glyphs = layout.lines.at(0).glyphs;
    ASSERT_EQ(glyphs.size(), 5u);
    EXPECT_EQ(glyphs[0].face, 0);
    EXPECT_EQ(glyphs[1].face, 0);
    const engine::FontFace& latin = *layout.faces[0];
    const engine::FontFace& cjk = *layout.faces[1];
    // Rebuilds the line width by hand: the advances of all five glyphs plus kerning inside each
    // face.
    float expected = latin.advance(U'H') + latin.kerning(U'H', U'P') + latin.advance(U'P');
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(glyphs[i].face, 1);
        EXPECT_FLOAT_EQ(glyphs[i].advance, cjk.advance(glyphs[i].codePoint));
        // Index 2 is the first CJK glyph. Its left neighbour "P" belongs to the other face, so
        // that pair adds no kerning.
        if (i > 2) expected += cjk.kerning(glyphs[i - 1].codePoint, glyphs[i].codePoint);
        expected += cjk.advance(glyphs[i].codePoint);
    }
    EXPECT_FLOAT_EQ(layout.lines[0].width, expected);
    EXPECT_FLOAT_EQ(layout.lineHeight, layout.faces[0]->lineHeight())
        << "the line keeps the style font's height";

    const TextLayout latinOnly = engine::layoutText(style, "HP");
    EXPECT_EQ(latinOnly.faces.size(), 1u) << "the CJK face is loaded only when needed";
}

// The widest line sets the box. The free space of a shorter line is multiplied by the factor: 0
// leaves it at the left edge, 0.5 halves the space, and 1 puts it all on the left.
TEST_F(TextLayoutTest, AlignsLinesInsideTheWidestLine) {
    TextStyle style = bodyStyle();
    const std::string text = "a\naaaa\naa";
    const float widest = widthOf(style, "aaaa");
    struct Case {
        TextHAlignment alignment;
        float factor;
    };
    for (const Case& c : {Case{TextHAlignment::Left, 0.f}, Case{TextHAlignment::Center, 0.5f},
                          Case{TextHAlignment::Right, 1.f}}) {
        style.alignment = c.alignment;
        const TextLayout layout = engine::layoutText(style, text);
        ASSERT_EQ(layout.lines.size(), 3u);
        EXPECT_FLOAT_EQ(layout.size.width, widest);
        for (const engine::TextLine& line : layout.lines) {
            EXPECT_NEAR(line.x, (widest - line.width) * c.factor, 1e-4) << line.text;
            // The glyph pens already include the line's offset, so a caller must not add line.x
            // again.
            EXPECT_FLOAT_EQ(line.glyphs.front().pen.x, line.x);
        }
    }
}

// Compares three layouts: a fixed line height, the same with an outline, and the font's natural
// line height.
TEST_F(TextLayoutTest, LineHeightAndOutlineSetTheSize) {
    TextStyle style = bodyStyle(23.f);
    style.lineHeight = 26.f;
    const TextLayout plain = engine::layoutText(style, "one\ntwo\nthree");
    // Three lines at the fixed 26 points make 78; the font's own height plays no part.
    EXPECT_FLOAT_EQ(plain.size.height, 78.f);
    EXPECT_FLOAT_EQ(plain.lines[0].baseline - plain.lines[1].baseline, 26.f);
    EXPECT_FLOAT_EQ(plain.size.width, widthOf(style, "three"));
    EXPECT_GT(plain.lines[0].baseline, plain.lines[2].baseline) << "lines run top to bottom";

    style.outlineWidth = 2.f;
    const TextLayout outlined = engine::layoutText(style, "one\ntwo\nthree");
    // An outline of 2 widens the box by 2 on each side, so by 4 in total. The content moves right
    // and up by 2 to stay centred in it. The spacing between lines is not touched.
    EXPECT_FLOAT_EQ(outlined.size.width, plain.size.width + 4.f);
    EXPECT_FLOAT_EQ(outlined.size.height, plain.size.height + 4.f);
    EXPECT_FLOAT_EQ(outlined.lines[0].x, plain.lines[0].x + 2.f);
    EXPECT_FLOAT_EQ(outlined.lines[0].baseline, plain.lines[0].baseline + 2.f);

    // A line height of 0 selects the face's own value, which is why the expected height below is
    // twice face.lineHeight().
    style.lineHeight = 0.f;
    style.outlineWidth = 0.f;
    const TextLayout natural = engine::layoutText(style, "x\ny");
    const engine::FontFace& face = *natural.faces[0];
    EXPECT_FLOAT_EQ(natural.size.height, 2.f * face.lineHeight());
    // With the font's own line height the glyph extents fit inside the box.
    EXPECT_NEAR(natural.lines[0].baseline + face.ascender(), natural.size.height, 1e-3);
    EXPECT_NEAR(natural.lines[1].baseline + face.descender(), 0.f, 1e-3);
}

// Each glyph's charIndex must lead back to its own character in the source, although wrapping
// drops spaces and the newline has no glyph. An invalid byte has to count as one character in the
// layout as well as in the UTF-8 helpers, or every later index would be shifted.
TEST_F(TextLayoutTest, GlyphsKnowTheirCharacterInTheSource) {
    TextStyle style = bodyStyle();
    style.maxLineWidth = widthOf(style, "price");
    const std::string text = "price \xFF\n\u4FA1\u683C  120GG";
    const TextLayout layout = engine::layoutText(style, text);
    size_t glyphs = 0;
    for (const engine::TextLine& line : layout.lines) {
        for (const engine::PlacedGlyph& glyph : line.glyphs) {
            size_t byte = engine::byteOffsetFromCharIndex(text, glyph.charIndex);
            EXPECT_EQ(engine::decodeUtf8At(text, byte), glyph.codePoint) << glyph.charIndex;
            ++glyphs;
        }
    }
    // Keeps the loop from passing on an empty layout. The text has 13 characters that are neither
    // spaces nor newlines: 5 in "price", 1 bad byte, 2 kanji and 5 in "120GG".
    EXPECT_GT(glyphs, 10u);
    EXPECT_EQ(layout.lines.at(1).text, "\xEF\xBF\xBD") << "an invalid byte shows as U+FFFD";
}

// Replaces the table from SetUp with one whose only face doesn't exist and has no CJK entry.
// Layout must then return an empty result and log once, not fail.
TEST_F(TextLayoutTest, NoUsableFontGivesAnEmptyLayoutAndALogLine) {
    writeAsset("fonts/fallback.txt", "*latin\t/usr/share/fonts/nonexistent/Latin.ttf\n");
    useAssetFolder();
    const TextLayout layout = engine::layoutText(bodyStyle(), "hello");
    EXPECT_TRUE(layout.lines.empty());
    EXPECT_EQ(layout.size, engine::Size());
    EXPECT_EQ(logs_.countContaining("TextLayout: no usable font for Body.ttf"), 1);
}

}  // namespace
