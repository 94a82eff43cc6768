/*
 * Builds a texture from a PNG path, a picture in memory or a paint function; the init overload for
 * each settles the pixel size at once. Pixels come through getImage(): a picture in memory counts
 * as decoded from the start, while the other two fill image_ on the first request. decoded_ and
 * decodeFailed_ keep the outcome, so later requests repeat neither the work nor the log line.
 */
#include "services/engine/assets/texture2d.h"

#include <sys/stat.h>

#include <utility>

#include "services/engine/core/log.h"

namespace engine {

namespace {
// stat follows symbolic links, so a link to a regular file passes, while a folder or a path that
// cannot be examined does not.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
}  // namespace

Texture2D* Texture2D::createWithFile(const std::string& fullPath) {
    return createWithInit<Texture2D>(fullPath);
}

Texture2D* Texture2D::createWithImage(Image image, bool premultipliedAlpha) {
    return createWithInit<Texture2D>(std::move(image), premultipliedAlpha);
}

Texture2D* Texture2D::createPainted(int width, int height, std::function<Image()> paint) {
    return createWithInit<Texture2D>(width, height, std::move(paint));
}

bool Texture2D::init(const std::string& fullPath) {
    if (!isRegularFile(fullPath)) return false;
    if (!Image::readPngSize(fullPath, width_, height_)) {
        log("Texture2D: '%s' is not a PNG picture; replace it with a PNG file", fullPath.c_str());
        return false;
    }
    path_ = fullPath;
    return true;
}

bool Texture2D::init(Image image, bool premultipliedAlpha) {
    if (image.empty()) {
        log("Texture2D: cannot make a texture from an empty picture");
        return false;
    }
    // The size is taken before the move below, after which `image` can no longer be relied on to
    // hold it.
    width_ = image.width();
    height_ = image.height();
    premultipliedAlpha_ = premultipliedAlpha;
    image_ = std::move(image);
    decoded_ = true;
    return true;
}

bool Texture2D::init(int width, int height, std::function<Image()> paint) {
    // An empty function is refused too, because getImage() recognises a painted texture by paint_
    // being set.
    if (width < 1 || height < 1 || width > Image::kMaxSide || height > Image::kMaxSide || !paint) {
        log("Texture2D: cannot paint a %d x %d picture", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    paint_ = std::move(paint);
    return true;
}

const Image* Texture2D::getImage() const {
    if (decoded_) return &image_;
    if (decodeFailed_) return nullptr;
    if (paint_) {
        // Taking the function out of paint_ releases whatever it captured as soon as the painting
        // is done, even if the result is then refused.
        Image painted = std::exchange(paint_, nullptr)();
        if (painted.width() != width_ || painted.height() != height_) {
            log("Texture2D: a painted picture of %d x %d was made for a %d x %d texture", painted.width(),
                painted.height(), width_, height_);
            decodeFailed_ = true;
            return nullptr;
        }
        image_ = std::move(painted);
        decoded_ = true;
        return &image_;
    }
    Image decoded;
    // The file may have changed since init() read its header. A picture of another size is
    // refused, so the pixels handed out agree with the width_ and height_ that callers may already
    // have used.
    if (!decoded.loadPng(path_) || decoded.width() != width_ || decoded.height() != height_) {
        log("Texture2D: '%s' could not be decoded as the %d x %d picture its header promised", path_.c_str(),
            width_, height_);
        decodeFailed_ = true;
        return nullptr;
    }
    image_ = std::move(decoded);
    decoded_ = true;
    return &image_;
}

}  // namespace engine
