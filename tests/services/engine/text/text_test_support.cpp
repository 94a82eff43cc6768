/*
 * Prepares the font environment for each text test and offers small helpers for measuring layouts.
 * SetUp writes a fallback table into a new temporary folder and points the process-wide
 * FontResolver there; TearDown resets the resolver, clears the shared caches and then deletes the
 * folder. Tests may overwrite the table with writeAsset, and must then call useAssetFolder again.
 */
#include "services/engine/text/text_test_support.h"

#include <filesystem>

#include "services/engine/text/bitmap_font.h"
#include "services/engine/text/font_face.h"
#include "services/engine/text/font_resolver.h"
#include "services/engine/text/text_layout_cache.h"
#include "support/test_paths.h"

namespace text_test {

void TextTest::SetUp() {
    assets_ = velmora_test::makeTempDir();
    ASSERT_FALSE(assets_.empty());
    writeAsset("fonts/fallback.txt", std::string("# test table\n*latin\t") + kDejaVuSans + "\n*cjk\t" +
                                         kNotoCjk + "\t0\nSerif.ttf\t" + kDejaVuSerif + "\n");
    useAssetFolder();
}

// The resolver and the caches are shared by the whole process. Without this clean-up, the next
// test could get faces or layouts that were built from this test's table.
void TextTest::TearDown() {
    engine::FontResolver::getInstance().reset();
    engine::TextLayoutCache::shared().clear();
    engine::FontFace::clearCache();
    engine::BitmapFont::clearCache();
    velmora_test::removeTempDir(assets_);
}

std::string TextTest::writeAsset(const std::string& relativePath, const std::string& content) {
    const std::string path = (std::filesystem::path(assets_) / relativePath).string();
    EXPECT_TRUE(velmora_test::writeFile(path, content)) << path;
    return path;
}

void TextTest::useAssetFolder() {
    // The resolver keeps the lambda and outlives the fixture object, so the folder is captured as
    // a copy and not through `this`.
    const std::string root = assets_;
    engine::FontResolver::getInstance().setPathResolver([root](const std::string& name) {
        const std::string full = root + "/" + name;
        std::error_code error;
        // With the error_code overload a missing path gives false instead of an exception. An
        // empty string tells the resolver that the name was not found.
        return std::filesystem::is_regular_file(full, error) ? full : std::string();
    });
}

// Measures with a copy of the style, so the caller's limit stays as it is. Only the first line
// counts: pass text without newlines. Text that gives no line has width 0.
float TextTest::widthOf(const engine::TextStyle& style, const std::string& text) {
    engine::TextStyle unwrapped = style;
    unwrapped.maxLineWidth = 0.f;
    const engine::TextLayout layout = engine::layoutText(unwrapped, text);
    return layout.lines.empty() ? 0.f : layout.lines.front().width;
}

std::vector<std::string> TextTest::lineTexts(const engine::TextLayout& layout) {
    std::vector<std::string> texts;
    for (const engine::TextLine& line : layout.lines) texts.push_back(line.text);
    return texts;
}

engine::TextStyle TextTest::bodyStyle(float size) const {
    engine::TextStyle style;
    style.fontName = "Body.ttf";  // not in the table: the Latin face
    style.fontSize = size;
    return style;
}

}  // namespace text_test
