// Text layout: a style taken from the first bytes (font, size, wrapping width, line height, alignment,
// outline), the rest as the text. Wrapping must keep every visible character, in order, and only a
// single character may stand wider than the limit.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "services/engine/text/text_layout.h"
#include "services/engine/text/utf8.h"

namespace {

const char* const kFonts[] = {"Arial_Unicode.ttf", "kiloji_p.ttf", "NotoSansCJKsc-Light.otf", "ranbePOP.otf"};

void fail(const char* what) {
    std::fprintf(stderr, "text layout: %s\n", what);
    std::abort();
}

bool isVisible(char32_t cp) {
    return cp != U' ' && cp != U'\t' && cp != U'\n' && cp != U'\r';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::folders();
    velmora_fuzz::InputSplitter input(data, size);
    engine::TextStyle style;
    // The remainder keeps the index inside the table whatever the byte: with four fonts, 6 picks
    // index 2.
    style.fontName = kFonts[input.byte() % (sizeof kFonts / sizeof kFonts[0])];
    style.fontSize = input.between(1.f, 96.f);
    // The range reaches 0, and the width check below applies only above 0, so an input can also
    // ask for text without a limit.
    style.maxLineWidth = input.between(0.f, 640.f);
    style.lineHeight = input.between(0.f, 64.f);
    style.alignment = static_cast<engine::TextHAlignment>(input.byte() % 3);
    style.outlineWidth = input.between(0.f, 4.f);
    // Taken last, since the style is drawn from the front of the same input.
    const std::string text = input.rest();

    const engine::TextLayout layout = engine::layoutText(style, text);
    size_t visible = 0;
    // Counted from the text itself, apart from the layout, to have a figure the placed glyphs can
    // be held against.
    for (const char32_t cp : engine::decodeUtf8(text)) visible += isVisible(cp) ? 1 : 0;
    size_t placed = 0;
    // Needed because lastIndex starts at 0: without the flag, a first glyph with index 0 would be
    // reported as out of order.
    bool first = true;
    size_t lastIndex = 0;
    for (const engine::TextLine& line : layout.lines) {
        // The 0.01 absorbs float rounding in the summed width; a line of one glyph is exempt
        // because it cannot be broken further.
        if (style.maxLineWidth > 0.f && line.glyphs.size() > 1 && line.width > style.maxLineWidth + 0.01f) {
            std::fprintf(stderr, "text layout: line \"%s\" of %zu characters is %g wide, the limit %g\n",
                         line.text.c_str(), line.glyphs.size(), line.width, style.maxLineWidth);
            std::abort();
        }
        for (const engine::PlacedGlyph& glyph : line.glyphs) {
            // lastIndex carries over from line to line, so indexes must rise strictly through the
            // whole layout; an equal index means a repeated character.
            if (!first && glyph.charIndex <= lastIndex) fail("characters are out of order");
            first = false;
            lastIndex = glyph.charIndex;
            placed += isVisible(glyph.codePoint) ? 1 : 0;
            if (!std::isfinite(glyph.pen.x) || !std::isfinite(glyph.pen.y)) fail("a glyph has no position");
        }
    }
    // The counts are compared only if the layout has a face.
    if (!layout.faces.empty() && placed != visible) fail("a visible character was lost or repeated");
    return 0;
}
