// The fallback table of font names ("fonts/fallback.txt"): the table read, then a product font, an
// unlisted name and the two special faces resolved through it.
#include "fuzz_support.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/text/font_resolver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::writeAsset(engine::FontResolver::kFallbackTable, velmora_fuzz::bytesOf(data, size));
    engine::FileUtils::getInstance()->purgeCachedEntries();
    engine::FontResolver& fonts = engine::FontResolver::getInstance();
    fonts.setPathResolver(
        [](const std::string& name) { return engine::FileUtils::getInstance()->fullPathForFilename(name); });
    fonts.resolve("kiloji_p.ttf");
    fonts.resolve("fonts/unlisted.ttf");
    fonts.cjkSource();
    return 0;
}
