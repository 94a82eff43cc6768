#pragma once
// Shared set-up for the text suites: a temporary asset folder with a small font fallback table, the
// font resolver pointed at it, and a log capture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/engine/core/log.h"
#include "services/engine/text/text_layout.h"
#include "support/log_capture.h"

namespace text_test {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
constexpr const char* kNotoCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// Every test starts with fresh font and layout caches and a resolver that finds files only in its own
// temporary asset folder, which holds "fonts/fallback.txt" with `*latin` DejaVu Sans, `*cjk` the first
// Noto Sans CJK face and "Serif.ttf" DejaVu Serif.
class TextTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file under the asset folder (creating folders) and returns its full path.
    std::string writeAsset(const std::string& relativePath, const std::string& content);
    // Points the resolver at the asset folder again, so a changed table is re-read.
    void useAssetFolder();

    // The unwrapped width of `text` in `style`.
    static float widthOf(const engine::TextStyle& style, const std::string& text);
    static std::vector<std::string> lineTexts(const engine::TextLayout& layout);

    engine::TextStyle bodyStyle(float size = 20.f) const;

    std::string assets_;
    velmora_test::LogCapture logs_;
};

}  // namespace text_test
