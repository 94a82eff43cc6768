// Sprite sheets: a property list read as a sheet's frames and texture name.
#include "fuzz_support.h"
#include "services/engine/assets/sprite_sheet_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::folders();
    engine::ValueMap root;
    if (!velmora_fuzz::parseDictionary(data, size, root)) return 0;
    engine::SpriteSheetContents contents;
    engine::readSpriteSheet(root, "spritemaps/fuzz.plist", contents);
    return 0;
}
