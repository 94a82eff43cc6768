// The sizes of one font file share its opened face: each must still measure, kern and draw at its own
// size whichever size was made or used last, and outlive the others.

#include <gtest/gtest.h>

#include "services/engine/text/font_face.h"
#include "services/engine/text/text_test_support.h"

namespace {

using text_test::kDejaVuSans;

class FontFaceSizesTest : public text_test::TextTest {};

TEST_F(FontFaceSizesTest, EachSizeKeepsItsOwnScaleWhicheverWasUsedLast) {
    auto small = engine::FontFace::load(kDejaVuSans, 0, 10.f);
    auto large = engine::FontFace::load(kDejaVuSans, 0, 40.f);
    ASSERT_TRUE(small && large);
    // The large size was made last; the small one is asked first, in turns.
    const float smallW = small->advance(U'W');
    const float largeW = large->advance(U'W');
    const float smallKerning = small->kerning(U'A', U'V');
    const float largeKerning = large->kerning(U'A', U'V');
    const engine::GlyphBitmap smallO = small->renderGlyph(U'O');
    const engine::GlyphBitmap largeO = large->renderGlyph(U'O');
    const engine::GlyphBitmap smallOAgain = small->renderGlyph(U'O');

    EXPECT_GT(smallW, 0.f);
    EXPECT_NEAR(largeW, 4.f * smallW, 1e-3);
    EXPECT_LT(smallKerning, 0.f);
    EXPECT_NEAR(largeKerning, 4.f * smallKerning, 0.1f);
    EXPECT_NEAR(largeO.height, 4 * smallO.height, 4);
    EXPECT_EQ(smallOAgain.height, smallO.height);
    EXPECT_EQ(smallOAgain.coverage, smallO.coverage);
}

TEST_F(FontFaceSizesTest, ASizeOutlivesTheOthersAndTheCache) {
    auto kept = engine::FontFace::load(kDejaVuSans, 0, 12.f);
    ASSERT_NE(kept, nullptr);
    const float advance = kept->advance(U'Q');
    {
        auto other = engine::FontFace::load(kDejaVuSans, 0, 30.f);
        ASSERT_NE(other, nullptr);
        EXPECT_GT(other->renderGlyph(U'Q').height, 0);
    }
    engine::FontFace::clearCache();
    EXPECT_GT(kept->renderGlyph(U'Q').height, 0);
    EXPECT_FLOAT_EQ(kept->advance(U'Q'), advance);
    // A new load after the cache is gone makes a new size (of the face `kept` still holds open) that
    // measures and draws the same.
    auto reloaded = engine::FontFace::load(kDejaVuSans, 0, 12.f);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded, kept);
    EXPECT_FLOAT_EQ(reloaded->advance(U'Q'), advance);
    EXPECT_EQ(reloaded->renderGlyph(U'Q').coverage, kept->renderGlyph(U'Q').coverage);
}

}  // namespace
