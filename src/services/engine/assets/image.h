#pragma once
// RGBA8 pictures in memory and their PNG files: decoding for the software renderer and picture tests,
// header-only size reads for layout, and atomic PNG writes for screenshots.

#include <cstdint>
#include <string>
#include <vector>

#include "services/engine/core/geometry.h"

namespace engine {

// An RGBA picture with 8 bits a channel, not premultiplied, rows stored from the top.
//
// Files are read and written through libpng's simplified interface, so any PNG colour type and bit
// depth loads as RGBA8. Failures are logged with the path and leave the picture as it was.
class Image {
  public:
    // Pictures larger than this on either side are refused: no texture of ours is that big, and a
    // damaged header must not make us allocate gigabytes.
    static constexpr int kMaxSide = 16384;
    // The most pixels a PNG file may decode to (a 4096 x 4096 sheet, 64 MiB): its header alone could
    // otherwise ask for a gigabyte before a byte of its pixels is read.
    static constexpr long long kMaxPngPixels = 4096LL * 4096LL;

    // An empty picture (0 x 0).
    Image() = default;

    // A picture of the given size filled with `fill`. A side below 1 or above kMaxSide is logged and
    // gives an empty picture.
    Image(int width, int height, Color4B fill = Color4B(0, 0, 0, 0));

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // The pixel bytes, width * height * 4, row after row from the top.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    uint8_t* data() { return pixels_.data(); }

    // The pixel at column x, row y (from the top); transparent black outside the picture.
    Color4B pixelAt(int x, int y) const;

    // Sets one pixel; a position outside the picture is logged and changes nothing.
    void setPixel(int x, int y, Color4B colour);

    // Decodes a PNG file into this picture. Returns false (logged) when the file is missing, is not a
    // PNG, is damaged or too large; the picture then keeps its previous contents.
    bool loadPng(const std::string& path);

    // Writes the picture as an RGBA PNG. The file is written under a temporary name in the same folder
    // and renamed over `path`, so readers see the old file or the new one, never a torn one. Returns
    // false (logged) for an empty picture or when the file cannot be written.
    bool savePng(const std::string& path) const;

    // Reads a PNG file's width and height from its header alone, without decoding the pixels. Returns
    // false when the file is missing or does not start with a valid PNG header; then width and height
    // are unchanged.
    static bool readPngSize(const std::string& path, int& width, int& height);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
