/*
 * Checks the reader of text bitmap fonts and the layout built from it. Most tests write a small
 * font description as an asset, sometimes with one piece replaced, load it, and look at the
 * glyphs, the kerning, the measured text or the log. Loads are cached by path, failures included,
 * so a test that rewrites the same path has to clear the cache first. Bad input is handled by how
 * much depends on it: a bad field gets a default, a bad line is dropped, and a file without a
 * usable line height is no font.
 */
#include "services/engine/text/bitmap_font.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "services/engine/text/text_test_support.h"
#include "support/case_name.h"

namespace {

using engine::BitmapFont;
using engine::Rect;

// Digits 1 and 2 and a plus sign, with one kerning pair, in a 64 x 32 page.
const char* kNumbersFnt =
    "info face=\"Damage Numbers\" size=32 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 "
    "spacing=1,1\r\n"
    "common lineHeight=36 base=29 scaleW=64 scaleH=32 pages=1 packed=0\r\n"
    "page id=0 file=\"numbers.png\"\r\n"
    "chars count=3\r\n"
    "char id=49   x=0  y=0 width=12 height=28 xoffset=2 yoffset=4 xadvance=16 page=0 chnl=15\r\n"
    "char id=50   x=12 y=0 width=18 height=28 xoffset=1 yoffset=4 xadvance=20 page=0 chnl=15\r\n"
    "char id=43   x=30 y=2 width=16 height=16 xoffset=0 yoffset=10 xadvance=18 page=0 chnl=15\r\n"
    "kernings count=1\r\n"
    "kerning first=49 second=50 amount=-3\r\n";

class BitmapFontTest : public text_test::TextTest {};

TEST_F(BitmapFontTest, ReadsInfoCommonPagesCharsAndKerning) {
    const std::string path = writeAsset("fonts/numbers.fnt", kNumbersFnt);
    auto font = BitmapFont::load(path);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->faceName(), "Damage Numbers");
    EXPECT_EQ(font->lineHeight(), 36.f);
    EXPECT_EQ(font->base(), 29.f);
    ASSERT_EQ(font->pages().size(), 1u);
    // The page line holds a bare file name; the font joins it to the folder of the .fnt file.
    EXPECT_EQ(font->pages()[0], assets_ + "/fonts/numbers.png");
    const engine::BitmapGlyph* two = font->glyph(U'2');
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->source, Rect(12, 0, 18, 28));
    EXPECT_EQ(two->xOffset, 1.f);
    EXPECT_EQ(two->yOffset, 4.f);
    EXPECT_EQ(two->xAdvance, 20.f);
    EXPECT_EQ(font->glyph(U'3'), nullptr);
    EXPECT_EQ(font->kerning(U'1', U'2'), -3.f);
    // Kerning has a direction: the file lists 1 then 2, so 2 then 1 has none.
    EXPECT_EQ(font->kerning(U'2', U'1'), 0.f);
    EXPECT_EQ(BitmapFont::load(path), font) << "cached by path";
}

TEST_F(BitmapFontTest, MeasuresAdvancesKerningAndQuads) {
    auto font = BitmapFont::load(writeAsset("fonts/numbers.fnt", kNumbersFnt));
    ASSERT_NE(font, nullptr);
    const engine::BitmapTextLayout layout = font->layout("+12");
    ASSERT_EQ(layout.lines.size(), 1u);
    // Width is the sum of the advances with kerning: 18 for the plus, 16 for the 1, -3 for the
    // pair 1-2 and 20 for the 2, which makes 51. Height is one line of 36.
    EXPECT_EQ(layout.size, engine::Size(18 + 16 - 3 + 20, 36));
    const auto& glyphs = layout.lines[0].glyphs;
    ASSERT_EQ(glyphs.size(), 3u);
    // Box origin at the bottom; the line's top is at 36, a glyph's top at 36 - yoffset.
    EXPECT_EQ(glyphs[0].quad, Rect(0, 36 - 10 - 16, 16, 16));
    // The pen is at 18 after the plus and xoffset adds 2, so x is 20; y is 36 - 4 - 28 = 4.
    EXPECT_EQ(glyphs[1].quad, Rect(18 + 2, 36 - 4 - 28, 12, 28));
    // Kerning moves the pen before the glyph is placed: 18 + 16 - 3 = 31, plus xoffset 1 gives 32.
    EXPECT_EQ(glyphs[2].quad, Rect(18 + 16 - 3 + 1, 36 - 4 - 28, 18, 28));
    EXPECT_EQ(glyphs[2].source, Rect(12, 0, 18, 28));
    EXPECT_EQ(glyphs[2].charIndex, 2u);
}

TEST_F(BitmapFontTest, LinesStackAndMissingCharactersAreSkipped) {
    auto font = BitmapFont::load(writeAsset("fonts/numbers.fnt", kNumbersFnt));
    ASSERT_NE(font, nullptr);
    // The font has no x, which occurs twice, and the byte FF is not valid UTF-8, so it is read as
    // U+FFFD.
    const engine::BitmapTextLayout layout = font->layout("12\n1x\xFFx");
    ASSERT_EQ(layout.lines.size(), 2u);
    // The wider line decides the width: 16 - 3 + 20 = 33 against 16. Two lines of 36 give 72.
    EXPECT_EQ(layout.size, engine::Size(16 - 3 + 20, 72));
    // Skipped characters add no advance, so only the 1 counts.
    EXPECT_EQ(layout.lines[1].width, 16.f);
    // The first line is the upper one: its top is at 72, so its glyphs start at 40, and those of
    // the second line at 4.
    EXPECT_EQ(layout.lines[0].glyphs[0].quad.getMinY(), 72 - 4 - 28);
    EXPECT_EQ(layout.lines[1].glyphs[0].quad.getMinY(), 36 - 4 - 28);
    EXPECT_EQ(logs_.countContaining("has no glyph for U+0078"), 1) << "logged once per character";
    EXPECT_EQ(logs_.countContaining("has no glyph for U+FFFD"), 1);
    EXPECT_EQ(font->layout("").size, engine::Size());
}

TEST_F(BitmapFontTest, MissingOrInvalidFilesGiveNull) {
    EXPECT_EQ(BitmapFont::load(assets_ + "/fonts/dmg_numbers.fnt"), nullptr);
    EXPECT_EQ(logs_.countContaining("BitmapFont: cannot read"), 1);
    EXPECT_EQ(BitmapFont::load(assets_ + "/fonts/dmg_numbers.fnt"), nullptr);
    EXPECT_EQ(logs_.countContaining("BitmapFont: cannot read"), 1) << "the failure is remembered";

    // The first line has a valid id but there is no common line to give a line height; the second
    // has an id that is no number. Both the bad line and the refused file are logged.
    const std::string notFnt =
        writeAsset("fonts/other.fnt", "char id=49 x=0 y=0 width=1 height=1\nchar id=zz\n");
    EXPECT_EQ(BitmapFont::load(notFnt), nullptr);
    EXPECT_EQ(logs_.countContaining("is not a BMFont text file"), 1);
    EXPECT_EQ(logs_.countContaining("skipping a char without a valid id"), 1);
}

// A number the font file gives beyond what its field can take is never cast: the line it is on is
// refused, or the field reads as its default, and either way a line is logged.
struct BadFontNumber {
    const char* name;
    const char* line;         // a line of kNumbersFnt ...
    const char* replacement;  // ... and what it becomes
    // What must be true of the loaded font: the glyph or pair is absent, or the field has its
    // default.
    std::function<bool(const BitmapFont&)> holds;
    // Rows quote the line number too, counted from 1 with the info line as the first.
    const char* logFragment;
};

void PrintTo(const BadFontNumber& row, std::ostream* out) {
    *out << row.name;
}

class BitmapFontNumberTest : public BitmapFontTest, public ::testing::WithParamInterface<BadFontNumber> {};

TEST_P(BitmapFontNumberTest, IsRefusedOrDefaultedWithALogLine) {
    std::string text = kNumbersFnt;
    const size_t at = text.find(GetParam().line);
    // A row whose text is no longer in kNumbersFnt fails here, before replace() is given npos and
    // throws.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(GetParam().line).size(), GetParam().replacement);
    auto font = BitmapFont::load(writeAsset("fonts/numbers.fnt", text));
    // One bad number costs at most its own line; the rest of the font still loads.
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(GetParam().holds(*font));
    EXPECT_EQ(logs_.countContaining(GetParam().logFragment), 1) << ::testing::PrintToString(logs_.lines);
}

// Stops before the channel field, which therefore stays at the end of the line after a
// replacement.
const char* const kCharOne =
    "char id=49   x=0  y=0 width=12 height=28 xoffset=2 yoffset=4 xadvance=16 page=0";

// Some numbers are chosen to look right if cut to 32 bits: 4294967296 is 2^32 and would become
// page 0, which exists, and 4294967345 is 2^32 + 49 and would become the character 1 of a real
// pair. The others are negative, far out of range or no number at all. A bad x becomes 0 and a bad
// xadvance becomes the glyph's width, here 12.
INSTANTIATE_TEST_SUITE_P(
    Numbers, BitmapFontNumberTest,
    ::testing::Values(
        BadFontNumber{"PageBeyondTheIntRange", kCharOne,
                      "char id=49 x=0 y=0 width=12 height=28 xoffset=2 yoffset=4 xadvance=16 page=4294967296",
                      [](const BitmapFont& font) { return font.glyph(U'1') == nullptr; },
                      "numbers.fnt line 5: skipping a char whose page is not from 0 to 255"},
        BadFontNumber{"NegativePage", kCharOne,
                      "char id=49 x=0 y=0 width=12 height=28 xoffset=2 yoffset=4 xadvance=16 page=-1",
                      [](const BitmapFont& font) { return font.glyph(U'1') == nullptr; },
                      "numbers.fnt line 5: skipping a char whose page is not from 0 to 255"},
        BadFontNumber{"PositionBeyondTheIntRange", kCharOne,
                      "char id=49 x=99999999999 y=0 width=12 height=28 xoffset=2 yoffset=4 xadvance=16",
                      [](const BitmapFont& font) {
                          // The glyph is tested for null first, since a refused line would leave
                          // none to read.
                          return font.glyph(U'1') && font.glyph(U'1')->source == Rect(0, 0, 12, 28);
                      },
                      "numbers.fnt line 5: x=99999999999 is not a whole number in the int range; using 0"},
        BadFontNumber{
            "AdvanceThatIsNoNumber", kCharOne,
            "char id=49 x=0 y=0 width=12 height=28 xoffset=2 yoffset=4 xadvance=wide",
            [](const BitmapFont& font) { return font.glyph(U'1') && font.glyph(U'1')->xAdvance == 12.f; },
            "numbers.fnt line 5: xadvance=wide is not a whole number in the int range; using 12"},
        BadFontNumber{"KerningThatWrapsOntoAPair", "kerning first=49 second=50 amount=-3",
                      "kerning first=4294967345 second=50 amount=-3",
                      [](const BitmapFont& font) { return font.kerning(U'1', U'2') == 0.f; },
                      "numbers.fnt line 9: skipping a kerning without a valid first, second and amount"},
        BadFontNumber{"KerningAmountBeyondTheIntRange", "kerning first=49 second=50 amount=-3",
                      "kerning first=49 second=50 amount=-99999999999",
                      [](const BitmapFont& font) { return font.kerning(U'1', U'2') == 0.f; },
                      "numbers.fnt line 9: skipping a kerning without a valid first, second and amount"}),
    velmora_test::caseName<BadFontNumber>);

// Page pictures are looked up in the font's own folder and must stay there.
TEST_F(BitmapFontTest, APageFileOutsideTheFontsFolderIsLeftOut) {
    // The picture exists, so it is left out for where it is and not for being absent.
    const std::string outside = writeAsset("outside/evil.png", "not looked at");
    // The same file by two routes: climbing out of fonts/digits, and by its full path.
    for (const std::string& file : {std::string("../../outside/evil.png"), outside}) {
        SCOPED_TRACE(file);
        // Both rounds write the same .fnt path; without this the second would get the first
        // round's font.
        BitmapFont::clearCache();
        std::string text = kNumbersFnt;
        const std::string page = "file=\"numbers.png\"";
        text.replace(text.find(page), page.size(), "file=\"" + file + "\"");
        auto font = BitmapFont::load(writeAsset("fonts/digits/numbers.fnt", text));
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->pages().empty());
        EXPECT_EQ(logs_.countContaining("numbers.fnt line 3: page file '" + file +
                                        "' is not inside the font's folder; page left out"),
                  1);
    }
    std::string text = kNumbersFnt;
    const std::string page = "file=\"numbers.png\"";
    // Dots are allowed as long as the result stays inside: this path reduces to pages/numbers.png.
    text.replace(text.find(page), page.size(), "file=\"pages/../pages/./numbers.png\"");
    BitmapFont::clearCache();
    auto font = BitmapFont::load(writeAsset("fonts/digits/numbers.fnt", text));
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->pages().size(), 1u);
    EXPECT_EQ(font->pages()[0], assets_ + "/fonts/digits/pages/numbers.png");
}

TEST_F(BitmapFontTest, ALineHeightBeyondTheIntRangeIsNoFont) {
    std::string text = kNumbersFnt;
    const std::string common = "common lineHeight=36";
    // 2^32 + 36, which would pass for the original 36 if cut to 32 bits. Layout depends on the
    // line height, so no default is used and the load gives null.
    text.replace(text.find(common), common.size(), "common lineHeight=4294967332");
    EXPECT_EQ(BitmapFont::load(writeAsset("fonts/numbers.fnt", text)), nullptr);
    EXPECT_EQ(
        logs_.countContaining("line 2: lineHeight=4294967332 is not a whole number from 1 to 2147483647"), 1);
    EXPECT_EQ(logs_.countContaining("is not a BMFont text file"), 1);
}

}  // namespace
