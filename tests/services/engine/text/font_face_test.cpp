/*
 * Checks font faces opened from a file, a face index and a size. Metrics are compared with values
 * taken directly from FreeType by a small helper, and the other tests cover scaling, caching,
 * refused requests, character coverage, picking a face in a collection by family name, and glyph
 * rendering. Sizes are in pixels, and metrics are expected unhinted, so they grow in proportion to
 * the size.
 */
#include "services/engine/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "services/engine/text/text_test_support.h"

namespace {

using text_test::kDejaVuSans;
using text_test::kNotoCjk;

class FontFaceTest : public text_test::TextTest {};

// Reference values straight from FreeType, computed the documented way (unhinted, 1 pt = 1 px).
struct DirectFace {
    // Owns both handles; the face belongs to this library and must not be used after it.
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    DirectFace(const char* path, float size) {
        FT_Init_FreeType(&library);
        FT_New_Face(library, path, 0, &face);
        // FreeType takes the size in 1/64 points, so 20 becomes 1280. A width of 0 means the same
        // as the height, and at 72 dpi a point is a pixel.
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size * 64), 72, 72);
    }
    ~DirectFace() {
        // The face goes first: closing the library also destroys the faces still open in it.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    float advance(char32_t cp) {
        FT_Load_Char(face, cp, FT_LOAD_NO_HINTING);
        // linearHoriAdvance is 16.16 fixed point, so 65536 is one pixel, and it is not rounded to
        // whole pixels.
        return static_cast<float>(face->glyph->linearHoriAdvance) / 65536.f;
    }
    float kerning(char32_t a, char32_t b) {
        FT_Vector delta{0, 0};
        // Kerning is looked up by glyph index, not by character. The unfitted mode keeps
        // fractions, in 1/64 pixel: -96 means -1.5.
        FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b), FT_KERNING_UNFITTED,
                       &delta);
        return static_cast<float>(delta.x) / 64.f;
    }
};

TEST_F(FontFaceTest, MetricsMatchFreeType) {
    auto face = engine::FontFace::load(kDejaVuSans, 0, 20.f);
    ASSERT_NE(face, nullptr);
    DirectFace direct(kDejaVuSans, 20.f);
    for (char32_t cp : {U'A', U'V', U'i', U'W', U' '}) EXPECT_FLOAT_EQ(face->advance(cp), direct.advance(cp));
    EXPECT_FLOAT_EQ(face->kerning(U'A', U'V'), direct.kerning(U'A', U'V'));
    // The face's own ascender, descender and height are in font units. With 2048 units to the em,
    // 1024 units would be 10 pixels at size 20.
    const float scale = 20.f / direct.face->units_per_EM;
    EXPECT_FLOAT_EQ(face->ascender(), direct.face->ascender * scale);
    EXPECT_FLOAT_EQ(face->descender(), direct.face->descender * scale);
    EXPECT_FLOAT_EQ(face->lineHeight(), direct.face->height * scale);
    EXPECT_GT(face->ascender(), 0.f);
    // The descender is negative, as it lies below the baseline.
    EXPECT_LT(face->descender(), 0.f);
}

TEST_F(FontFaceTest, AdvancesScaleWithSize) {
    auto small = engine::FontFace::load(kDejaVuSans, 0, 10.f);
    auto large = engine::FontFace::load(kDejaVuSans, 0, 40.f);
    ASSERT_TRUE(small && large);
    EXPECT_NEAR(large->advance(U'M'), 4.f * small->advance(U'M'), 1e-3);
    EXPECT_NEAR(large->lineHeight(), 4.f * small->lineHeight(), 1e-3);
}

TEST_F(FontFaceTest, CachedPerFileFaceAndSize) {
    auto first = engine::FontFace::load(kDejaVuSans, 0, 20.f);
    // Compares pointers: an equal request must give the same object, not just an equal one.
    EXPECT_EQ(engine::FontFace::load(kDejaVuSans, 0, 20.f), first);
    EXPECT_NE(engine::FontFace::load(kDejaVuSans, 0, 21.f), first);
    auto jp = engine::FontFace::load(kNotoCjk, 0, 20.f);
    auto kr = engine::FontFace::load(kNotoCjk, 1, 20.f);
    ASSERT_TRUE(jp && kr);
    EXPECT_NE(jp, kr);
    // Different family names show that the index chose another face of the collection, and not
    // merely another cache entry.
    EXPECT_NE(jp->familyName(), kr->familyName());
}

TEST_F(FontFaceTest, BadRequestsGiveNullAndSayWhy) {
    EXPECT_EQ(engine::FontFace::load(assets_ + "/fonts/none.ttf", 0, 20.f), nullptr);
    const std::string notAFont = writeAsset("fonts/broken.ttf", "not a font");
    EXPECT_EQ(engine::FontFace::load(notAFont, 0, 20.f), nullptr);
    EXPECT_EQ(engine::FontFace::load(kDejaVuSans, 0, 0.f), nullptr);
    EXPECT_EQ(engine::FontFace::load(kDejaVuSans, 5, 20.f), nullptr);
    // One line for each refusal: missing file, content that is no font, size 0, and a face index
    // the file does not have.
    EXPECT_EQ(logs_.countContaining("FontFace: "), 4);
}

TEST_F(FontFaceTest, KnowsWhichCharactersItHas) {
    auto latin = engine::FontFace::load(kDejaVuSans, 0, 20.f);
    auto cjk = engine::FontFace::load(kNotoCjk, 0, 20.f);
    ASSERT_TRUE(latin && cjk);
    EXPECT_TRUE(latin->hasGlyph(U'a'));
    EXPECT_FALSE(latin->hasGlyph(U'\u65E5'));
    EXPECT_TRUE(cjk->hasGlyph(U'\u65E5'));
    EXPECT_TRUE(cjk->hasGlyph(U'\uFF1A'));
}

TEST_F(FontFaceTest, FindsTheJapaneseFaceOfTheCollection) {
    const int index = engine::FontFace::findFaceByFamily(kNotoCjk, "JP");
    // The index depends on how the collection is ordered, so the test checks the name of the face
    // it leads to. -1 means not found, for an unknown family as for a missing file.
    ASSERT_GE(index, 0);
    auto face = engine::FontFace::load(kNotoCjk, index, 12.f);
    ASSERT_NE(face, nullptr);
    EXPECT_NE(face->familyName().find("JP"), std::string::npos);
    EXPECT_EQ(engine::FontFace::findFaceByFamily(kNotoCjk, "no such family"), -1);
    EXPECT_EQ(engine::FontFace::findFaceByFamily(assets_ + "/missing.ttc", "JP"), -1);
}

TEST_F(FontFaceTest, RendersCoverageAndAWiderOutline) {
    auto face = engine::FontFace::load(kDejaVuSans, 0, 32.f);
    ASSERT_NE(face, nullptr);
    const engine::GlyphBitmap glyph = face->renderGlyph(U'O');
    ASSERT_GT(glyph.width, 0);
    ASSERT_GT(glyph.height, 0);
    // One byte per pixel, rows packed without padding, so the middle pixel below is at height / 2
    // * width + width / 2: for 20 by 24 that is 12 * 20 + 10 = 250.
    EXPECT_EQ(glyph.coverage.size(), static_cast<size_t>(glyph.width * glyph.height));
    EXPECT_GT(glyph.top, 0);
    EXPECT_EQ(*std::max_element(glyph.coverage.begin(), glyph.coverage.end()), 255);
    // The inside of the O is empty.
    EXPECT_EQ(glyph.coverage[static_cast<size_t>(glyph.height / 2 * glyph.width + glyph.width / 2)], 0);

    const engine::GlyphBitmap outline = face->renderGlyph(U'O', 2.f);
    // An outline of 2 pixels adds about 4 to each dimension; asking for 3 leaves room for rounding
    // to whole pixels.
    EXPECT_GE(outline.width, glyph.width + 3);
    EXPECT_GE(outline.height, glyph.height + 3);
    EXPECT_LT(outline.left, glyph.left);

    const engine::GlyphBitmap space = face->renderGlyph(U' ');
    EXPECT_TRUE(space.coverage.empty());
}

}  // namespace
