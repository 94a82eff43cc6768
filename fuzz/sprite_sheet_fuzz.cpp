// Sprite sheets: a property list read as a sheet's frames and texture name.
#include "fuzz_support.h"
#include "services/engine/assets/sprite_sheet_reader.h"
#include "services/engine/storage/plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::folders();
    engine::Value root;
    if (!engine::plist::parse(velmora_fuzz::bytesOf(data, size), root) ||
        root.getType() != engine::Value::Type::MAP) {
        return 0;
    }
    engine::SpriteSheetContents contents;
    engine::readSpriteSheet(root.asValueMap(), "spritemaps/fuzz.plist", contents);
    return 0;
}
