/*
 * Checks the cache that keeps finished text layouts by style and text. A hit must return the same
 * object and match a layout made without the cache, the least recently used entry goes when the
 * cache is full, and a change of fonts makes old entries unusable. Some tests use the shared
 * cache, others a small one of their own.
 */
#include "services/engine/text/text_layout_cache.h"

#include <gtest/gtest.h>

#include "services/engine/text/font_resolver.h"
#include "services/engine/text/text_test_support.h"

namespace {

using engine::TextLayoutCache;

class TextLayoutCacheTest : public text_test::TextTest {};

void expectSameLayout(const engine::TextLayout& a, const engine::TextLayout& b) {
    EXPECT_EQ(a.size, b.size);
    // The fatal form leaves this helper on a mismatch, so the loop cannot index past the shorter
    // list.
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (size_t i = 0; i < a.lines.size(); ++i) {
        EXPECT_EQ(a.lines[i].text, b.lines[i].text);
        EXPECT_EQ(a.lines[i].width, b.lines[i].width);
        ASSERT_EQ(a.lines[i].glyphs.size(), b.lines[i].glyphs.size());
        for (size_t g = 0; g < a.lines[i].glyphs.size(); ++g)
            EXPECT_EQ(a.lines[i].glyphs[g].pen, b.lines[i].glyphs[g].pen);
    }
}

TEST_F(TextLayoutCacheTest, HitReturnsTheSameLayoutAsAFreshOne) {
    engine::TextStyle style = bodyStyle(25.f);
    style.maxLineWidth = 120.f;
    const std::string text = "Wave 3 \u6559\u5BA4\u3092\u5B88\u308C";
    auto first = engine::layoutTextCached(style, text);
    auto second = engine::layoutTextCached(style, text);
    EXPECT_EQ(first, second);
    expectSameLayout(*first, engine::layoutText(style, text));

    style.maxLineWidth = 121.f;
    EXPECT_NE(engine::layoutTextCached(style, text), first) << "any style change is another entry";
    EXPECT_NE(engine::layoutTextCached(style, text + " "), first);
    // Three keys: the original, the width of 121 and the text with a space added. The repeated
    // request added none.
    EXPECT_EQ(TextLayoutCache::shared().size(), 3u);
}

TEST_F(TextLayoutCacheTest, DropsTheLeastRecentlyUsedWhenFull) {
    TextLayoutCache cache(2);
    const engine::TextStyle style = bodyStyle();
    auto a = cache.get(style, "a");
    auto b = cache.get(style, "b");
    // A hit counts as use, so adding "c" pushes out "b" although "a" was put in first.
    EXPECT_EQ(cache.get(style, "a"), a);  // "b" is now the oldest
    cache.get(style, "c");
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.get(style, "a"), a);
    // The old layout is still held by `b`, so the new one cannot have the same address by chance.
    EXPECT_NE(cache.get(style, "b"), b) << "evicted and laid out again";
    EXPECT_EQ(b->lines.at(0).text, "b") << "a layout handed out stays valid after eviction";

    // Lowering the capacity drops entries at once, not at the next get().
    cache.setCapacity(1);
    EXPECT_EQ(cache.size(), 1u);
    cache.setCapacity(0);
    EXPECT_EQ(cache.capacity(), 1u) << "a bad capacity keeps the old one";
    EXPECT_EQ(logs_.countContaining("TextLayoutCache: capacity must be at least 1"), 1);
}

TEST_F(TextLayoutCacheTest, ForgetsLayoutsWhenTheFontsChange) {
    engine::TextStyle style = bodyStyle();
    style.fontName = "Serif.ttf";
    auto serif = engine::layoutTextCached(style, "Hello");
    EXPECT_EQ(serif->faces.at(0)->path(), text_test::kDejaVuSerif);
    writeAsset("fonts/fallback.txt", std::string("Serif.ttf\t") + text_test::kDejaVuSans + "\n");
    useAssetFolder();
    // Style and text are the same as before, so only the font change can keep the serif layout
    // from being returned.
    auto sans = engine::layoutTextCached(style, "Hello");
    EXPECT_EQ(sans->faces.at(0)->path(), text_test::kDejaVuSans);
}

}  // namespace
