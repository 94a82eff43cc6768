// Font files: the input written as a product font in the asset folder, a short Latin and CJK text laid
// out in it as a label does, and its glyphs measured and drawn (plain and outlined) as a renderer does.
// The size and outline come from the input's length, so that no byte of a seed is spent on them. The
// fallback table sends the Latin and the CJK fallback to the same file, so no system font takes part and
// a saved input replays alike on any machine. Every visible character must be placed at a finite
// position, and every drawn glyph's coverage must match its size.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/text/font_face.h"
#include "services/engine/text/font_resolver.h"
#include "services/engine/text/text_layout.h"
#include "services/engine/text/utf8.h"

namespace {

constexpr const char* kFontName = "fuzz.ttf";
constexpr const char* kFontFile = "fonts/fuzz.ttf";
constexpr const char* kText = "AVA Wa\xe4\xb8\xad.";  // ends with the CJK "中" and a full stop

void fail(const char* what) {
    std::fprintf(stderr, "font face: %s\n", what);
    std::abort();
}

void setUpOnce() {
    static const bool done = [] {
        velmora_fuzz::folders();
        velmora_fuzz::writeAsset(engine::FontResolver::kFallbackTable,
                                 std::string("*latin\t") + kFontFile + "\n*cjk\t" + kFontFile + "\n");
        engine::FileUtils::getInstance()->purgeCachedEntries();
        engine::FontResolver::getInstance().setPathResolver([](const std::string& name) {
            return engine::FileUtils::getInstance()->fullPathForFilename(name);
        });
        return true;
    }();
    (void)done;
}

void checkGlyph(const engine::GlyphBitmap& bitmap) {
    if (bitmap.width < 0 || bitmap.height < 0 ||
        bitmap.coverage.size() != static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height))
        fail("a glyph's coverage does not match its size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    velmora_fuzz::writeAsset(kFontFile, velmora_fuzz::bytesOf(data, size));
    // The file changes under the same path from input to input.
    engine::FontFace::clearCache();

    engine::TextStyle style;
    style.fontName = kFontName;
    style.fontSize = 6.f + static_cast<float>(size % 43);
    style.maxLineWidth = 3.f * style.fontSize;
    style.outlineWidth = static_cast<float>(size % 3);
    const engine::TextLayout layout = engine::layoutText(style, kText);
    if (!layout.faces.empty()) {
        size_t visible = 0;
        for (const char32_t cp : engine::decodeUtf8(kText)) visible += cp != U' ' ? 1 : 0;
        size_t placed = 0;
        for (const engine::TextLine& line : layout.lines) {
            for (const engine::PlacedGlyph& glyph : line.glyphs) {
                placed += glyph.codePoint != U' ' ? 1 : 0;
                if (!std::isfinite(glyph.pen.x) || !std::isfinite(glyph.pen.y))
                    fail("a glyph has no position");
            }
        }
        if (placed != visible) fail("a visible character was lost or repeated");
        if (!std::isfinite(layout.size.width) || !std::isfinite(layout.size.height))
            fail("the size is not finite");
    }

    if (const std::shared_ptr<engine::FontFace> face = layout.faces.empty() ? nullptr : layout.faces[0]) {
        face->familyName();
        char32_t previous = 0;
        for (const char32_t cp : engine::decodeUtf8(kText)) {
            face->hasGlyph(cp);
            face->advance(cp);
            if (previous != 0) face->kerning(previous, cp);
            previous = cp;
            checkGlyph(face->renderGlyph(cp));
            checkGlyph(face->renderGlyph(cp, style.outlineWidth + 1.f));
        }
    }
    engine::FontFace::clearCache();
    return 0;
}
