// UTF-8 decoding: any bytes decode, what is encoded decodes back to the same characters, and character
// indexes and byte offsets convert into each other.
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "services/engine/text/utf8.h"

namespace {

void fail(const char* what, size_t at) {
    std::fprintf(stderr, "utf8: %s (at %zu)\n", what, at);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = velmora_fuzz::bytesOf(data, size);
    const std::u32string characters = engine::decodeUtf8(text);
    if (engine::utf8Length(text) != characters.size()) fail("the length is not the number decoded", 0);
    if (engine::decodeUtf8(engine::encodeUtf8(characters)) != characters)
        fail("encoding does not decode back", 0);
    // Walks the text once with the decoder and checks the conversions at a spread of characters (all of
    // them in a short text), so a long input costs linear time.
    const size_t stride = characters.size() / 64 + 1;
    size_t offset = 0;
    for (size_t index = 0; index <= characters.size(); ++index) {
        if (index % stride == 0 || index == characters.size()) {
            if (engine::byteOffsetFromCharIndex(text, index) != offset)
                fail("index to offset is wrong", index);
            if (engine::charIndexFromByteOffset(text, offset) != index)
                fail("offset to index is wrong", offset);
        }
        if (index == characters.size()) break;
        const size_t start = offset;
        if (engine::decodeUtf8At(text, offset) != characters[index] || offset <= start)
            fail("stepping decodes another character", start);
        engine::isCjk(characters[index]);
    }
    if (offset != text.size()) fail("the last character does not end the text", offset);
    return 0;
}
