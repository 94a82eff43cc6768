// PNG files: the header-only size read agrees with the decoder, and a decoded picture writes out and
// reads back pixel for pixel.
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "services/engine/assets/image.h"

namespace {

// A count of pixels, not bytes: 1 << 20 is 1,048,576, so a 1024 by 1024 picture still makes the
// round trip, while a larger one gets the size checks alone.
constexpr size_t kMaxRoundTripPixels = 1 << 20;

void fail(const char* what) {
    std::fprintf(stderr, "png: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = velmora_fuzz::writeAsset("picture.png", velmora_fuzz::bytesOf(data, size));
    int width = 0;
    int height = 0;
    // Kept for later and judged only once the decoder has accepted the file; for a refused file
    // the header read may give either answer.
    const bool sized = engine::Image::readPngSize(path, width, height);
    engine::Image image;
    if (!image.loadPng(path)) return 0;
    if (!sized || width != image.width() || height != image.height())
        fail("the header's size is not the decoded size");
    // Four bytes for each pixel, so 2 by 2 needs 16. The casts keep the product out of int
    // arithmetic.
    if (image.pixels().size() != size_t(width) * size_t(height) * 4)
        fail("the pixels do not fill the picture");
    if (image.pixels().size() / 4 > kMaxRoundTripPixels) return 0;
    const std::string copy = velmora_fuzz::folders().writable + "copy.png";
    engine::Image again;
    if (!image.savePng(copy) || !again.loadPng(copy) || again.pixels() != image.pixels())
        fail("a decoded picture does not read back as itself");
    return 0;
}
