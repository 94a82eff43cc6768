/*
 * Wraps a single child sprite in a widget and keeps the two sizes matched. Loading a picture sets
 * the sprite's frame and updates the widget's size; a size change in turn fits the sprite to the
 * widget.
 */
#include "services/engine/ui/image_view.h"

#include "services/engine/scene/sprite.h"
#include "services/engine/ui/widget_picture.h"

namespace engine {

ImageView* ImageView::create() {
    return createWithInit<ImageView>();
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    return createWithInit<ImageView>(name, type);
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    picture_ = Sprite::create();
    if (!picture_) return false;
    addChild(picture_, -1);
    updateSizeFromRenderer();
    return true;
}

bool ImageView::init(const std::string& name, TextureResType type) {
    if (!init()) return false;
    loadTexture(name, type);
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    SpriteFrame* frame = findWidgetPicture("ImageView", name, type);
    if (!frame) return;
    // The frame goes in before the size update, which has to measure the new picture.
    picture_->setSpriteFrame(frame);
    updateSizeFromRenderer();
}

bool ImageView::hasTexture() const {
    return picture_ && picture_->getSpriteFrame() != nullptr;
}

Size ImageView::getVirtualRendererSize() const {
    return picture_ ? picture_->getContentSize() : Size();
}

void ImageView::onSizeChanged() {
    // The sprite is stretched only when the widget does not take its size from the picture.
    if (picture_) fitPicture(picture_, getContentSize(), !isIgnoreContentAdaptWithSize());
}

}  // namespace engine
