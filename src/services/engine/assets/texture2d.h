#pragma once
// A picture the renderer can draw from: a PNG file, a picture made in memory, or one painted when first
// asked for (render targets).
//
// A file texture knows its pixel size from the PNG header alone; the pixels are decoded the first time a
// renderer asks for them (getImage), so loading a sprite sheet or laying out a screen never decodes.
// A painted texture is the same for pictures drawn by the engine: a run that never draws never paints.
// Textures are shared through the TextureCache and kept alive by the sprite frames that use them.

#include <functional>
#include <string>

#include "services/engine/assets/image.h"
#include "services/engine/core/geometry.h"
#include "services/engine/core/ref.h"

namespace engine {

class Texture2D : public Ref {
  public:
    // A texture over the PNG file at `fullPath`, reading only its header. Nothing when the file is missing
    // (not logged: callers probe numbered pictures until one is missing) or is not a PNG (logged).
    static Texture2D* createWithFile(const std::string& fullPath);
    // A texture over a picture already in memory; nothing (logged) for an empty picture.
    // `premultipliedAlpha` says whether its colours are already multiplied by alpha.
    static Texture2D* createWithImage(Image image, bool premultipliedAlpha = false);
    // A `width` x `height` texture whose pixels `paint` makes on the first getImage(); nothing (logged)
    // for a side below 1 or above Image::kMaxSide. A picture of another size is logged and gives nothing.
    static Texture2D* createPainted(int width, int height, std::function<Image()> paint);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // The size in points (one point per pixel).
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    // The file the texture reads, or "" for a picture made in memory.
    const std::string& getPath() const { return path_; }
    // Whether the colours are premultiplied by alpha (PNG files are not).
    bool hasPremultipliedAlpha() const { return premultipliedAlpha_; }

    // The pixels, decoded on the first call. Nothing when the file can no longer be decoded (logged once;
    // later calls answer nothing without trying again).
    const Image* getImage() const;
    // Whether the pixels are in memory.
    bool isDecoded() const { return decoded_; }

  private:
    Texture2D() = default;
    bool init(const std::string& fullPath);
    bool init(Image image, bool premultipliedAlpha);
    bool init(int width, int height, std::function<Image()> paint);

    std::string path_;
    int width_ = 0;
    int height_ = 0;
    bool premultipliedAlpha_ = false;
    mutable std::function<Image()> paint_;
    mutable Image image_;
    mutable bool decoded_ = false;
    mutable bool decodeFailed_ = false;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

}  // namespace engine
