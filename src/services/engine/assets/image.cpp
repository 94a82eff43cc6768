/*
 * Holds RGBA8 pictures and moves them to and from PNG files. Pixel access works on one packed byte
 * array and checks positions against the picture's sides. Loading goes through libpng in two
 * stages, header then pixels, with the size limits checked in between, and replaces the members
 * only after both have succeeded. Saving encodes in memory and leaves the file itself to
 * writeFileAtomically. The size-only read parses the header by hand and never calls libpng.
 */
#include "services/engine/assets/image.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "services/engine/core/log.h"
#include "services/engine/storage/atomic_file.h"

namespace engine {
namespace {

constexpr size_t kHeaderBytes = 24;  // signature, IHDR length and type, width, height

// PNG stores integers high byte first: 00 00 01 02 gives 258. Each byte is widened before its
// shift, because a byte of 0x80 or more shifted by 24 would not fit a signed int.
uint32_t readBigEndian(const unsigned char* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

bool validSize(int width, int height) {
    return width >= 1 && height >= 1 && width <= Image::kMaxSide && height <= Image::kMaxSide;
}

}  // namespace

Image::Image(int width, int height, Color4B fill) {
    if (!validSize(width, height)) {
        log("Image: refused size %d x %d (each side must be 1 to %d)", width, height, kMaxSide);
        return;
    }
    width_ = width;
    height_ = height;
    pixels_.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

Color4B Image::pixelAt(int x, int y) const {
    // In an empty picture both sides are 0, so every position is turned away here and the empty
    // vector is never indexed.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    // Rows are packed without gaps: in a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3)
    // * 4 = 92.
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, Color4B colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        log("Image: pixel (%d, %d) is outside the %d x %d picture; nothing changed", x, y, width_, height_);
        return;
    }
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

bool Image::readPngSize(const std::string& path, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char header[kHeaderBytes];
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    // The first chunk of a PNG must be IHDR with 13 bytes of data, which fixes the offsets: length
    // at 8, type at 12, width at 16, height at 20. The byte count is tested first so that a short
    // file never has unread header bytes compared.
    if (got != sizeof header || std::memcmp(header, kSignature, 8) != 0 || readBigEndian(header + 8) != 13 ||
        std::memcmp(header + 12, "IHDR", 4) != 0) {
        return false;
    }
    const uint32_t w = readBigEndian(header + 16);
    const uint32_t h = readBigEndian(header + 20);
    // Sides up to 2^31 - 1 pass, so the casts to int below are exact. kMaxSide is not applied
    // here: a size reported by this method may still be refused by loadPng.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = int(w);
    height = int(h);
    return true;
}

bool Image::loadPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng's simplified interface needs a zeroed struct with the version set before the first
    // call. The begin call then fills in width and height without decoding pixels, which is what
    // lets the limits below run before the buffer is allocated.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        log("Image: cannot read PNG %s (%s); check that the file exists and is a PNG", path.c_str(),
            image.message);
        png_image_free(&image);
        return false;
    }
    // A side too large for int is passed as 0, which validSize refuses, instead of turning
    // negative in the cast.
    if (!validSize(int(image.width > 0x7fffffffu ? 0 : image.width),
                   int(image.height > 0x7fffffffu ? 0 : image.height))) {
        log("Image: %s is %u x %u, larger than %d on a side; not loaded", path.c_str(), image.width,
            image.height, kMaxSide);
        png_image_free(&image);
        return false;
    }
    // Two permitted sides can still multiply to too much: 16384 x 1024 is exactly 16777216 pixels
    // and passes, while 16384 x 1025 is refused.
    if (static_cast<long long>(image.width) * image.height > kMaxPngPixels) {
        log("Image: %s is %u x %u, more than %lld pixels; not loaded", path.c_str(), image.width,
            image.height, kMaxPngPixels);
        png_image_free(&image);
        return false;
    }
    // The format must be set before the next line, since PNG_IMAGE_SIZE works out the buffer from
    // it, and before the finish call, which converts the file's own colour type to it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        log("Image: PNG %s is damaged (%s); not loaded", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    // Nothing in this object has changed up to here, so each failure above leaves the previous
    // picture whole.
    width_ = int(image.width);
    height_ = int(image.height);
    pixels_ = std::move(pixels);
    png_image_free(&image);
    return true;
}

bool Image::savePng(const std::string& path) const {
    if (empty()) {
        log("Image: nothing to save to %s, the picture is empty", path.c_str());
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width_);
    image.height = png_uint_32(height_);
    image.format = PNG_FORMAT_RGBA;
    // Encode in memory first (a size query, then the bytes), then hand the file to the atomic writer.
    png_alloc_size_t size = 0;
    // With a null buffer the call only reports the size needed. The row stride of 0 stands for
    // rows packed without padding, as pixels_ holds them.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), 0, nullptr)) {
        log("Image: cannot encode %s (%s)", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    std::string bytes(size, '\0');
    const bool encoded =
        png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels_.data(), 0, nullptr) != 0;
    const std::string reason = encoded ? "" : image.message;
    png_image_free(&image);
    if (!encoded) {
        log("Image: cannot encode %s (%s)", path.c_str(), reason.c_str());
        return false;
    }
    // The second call sets size to the bytes it wrote; cutting the string to that keeps stray
    // zeros off the end of the file.
    bytes.resize(size);
    return writeFileAtomically(path, bytes);
}

}  // namespace engine
