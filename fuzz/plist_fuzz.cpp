// Property lists (save file, settings store, sprite sheets, particle files): whatever parses must write
// out and read back as the same value.
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "services/engine/storage/plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velmora_fuzz::folders();
    engine::Value value;
    if (!engine::plist::parse(velmora_fuzz::bytesOf(data, size), value)) return 0;
    const std::string written = engine::plist::serialize(value);
    engine::Value again;
    // Compared as written text, so that a NaN read back counts as the same value.
    if (!engine::plist::parse(written, again) || engine::plist::serialize(again) != written) {
        std::fprintf(stderr, "plist: a parsed value does not read back as itself:\n%s\n", written.c_str());
        std::abort();
    }
    return 0;
}
