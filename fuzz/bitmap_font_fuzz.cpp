// Bitmap font files (".fnt"): the font read from its file, then a text laid out in it.
#include "fuzz_support.h"
#include "services/engine/text/bitmap_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = velmora_fuzz::writeAsset("fonts/fuzz.fnt", velmora_fuzz::bytesOf(data, size));
    engine::BitmapFont::clearCache();
    const auto font = engine::BitmapFont::load(path);
    if (!font) return 0;
    font->layout("0123456789\n+-x% 10\xe2\x80\xa6");
    font->kerning(U'1', U'0');
    return 0;
}
