// Sprite sheets: a property list read as a sheet's frames and texture name, then the same bytes written
// as a sheet in the asset folder and loaded through the frame cache, which refuses a texture outside the
// sheet's folder. A small texture sits beside the sheet under the name the generated seed gives, so a
// sheet that names it makes frames. The sheet is removed again, so every input starts from an empty cache.
#include "fuzz_support.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/assets/sprite_sheet_reader.h"
#include "services/engine/core/ref.h"

namespace {

constexpr const char* kSheet = "spritemaps/fuzz.plist";

// A 2 by 2 RGBA picture.
const char kTexturePng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06"
    "\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\x0f\x05\x0c\x30\x06\x00\x8f"
    "\x82\x0f\xf1\x3c\xa5\x56\x51\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool textureWritten = [] {
        velmora_fuzz::folders();
        velmora_fuzz::writeAsset("spritemaps/texture.png", std::string(kTexturePng, sizeof kTexturePng - 1));
        return true;
    }();
    (void)textureWritten;
    engine::ValueMap root;
    if (!velmora_fuzz::parseDictionary(data, size, root)) return 0;
    engine::SpriteSheetContents contents;
    engine::readSpriteSheet(root, kSheet, contents);

    velmora_fuzz::writeAsset(kSheet, velmora_fuzz::bytesOf(data, size));
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(kSheet);
    cache->removeSpriteFramesFromFile(kSheet);
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
