/*
 * Shows one of three stacked sprites according to the current press state, with a title label
 * above them. The press hooks, picture loads, size changes and zoom setters all end in show(),
 * which remembers the look and refits the sprites, so what is on screen follows from the look, the
 * loaded frames and the content size. Loading a picture or changing the title's text or font also
 * updates the button's size. The sprites and the label are made in init(), which has to succeed
 * before the loading and title methods are used.
 */
#include "services/engine/ui/button.h"

#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/widget_picture.h"

namespace engine {

namespace {

// Pictures under the title, both under any child the game adds.
constexpr int kPictureZ = -2;
constexpr int kTitleZ = -1;
constexpr float kDefaultTitleSize = 14.f;

bool hasFrame(const Sprite* sprite) {
    return sprite && sprite->getSpriteFrame() != nullptr;
}

}  // namespace

Button* Button::create() {
    return createWithInit<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return createWithInit<Button>(normal, pressed, disabled, type);
}

bool Button::init() {
    if (!Widget::init()) return false;
    normal_ = Sprite::create();
    pressed_ = Sprite::create();
    disabled_ = Sprite::create();
    title_ =
        Label::createWithTTF("", "", kDefaultTitleSize, 0.f, TextHAlignment::Center, TextVAlignment::Center);
    if (!normal_ || !pressed_ || !disabled_ || !title_) return false;
    addChild(normal_, kPictureZ);
    addChild(pressed_, kPictureZ);
    addChild(disabled_, kPictureZ);
    addChild(title_, kTitleZ);
    setTouchEnabled(true);
    updateSizeFromRenderer();
    show(Look::Normal);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    if (!init()) return false;
    // A picture that is not found does not fail init(): the button is still created, just without
    // that picture.
    loadTextures(normal, pressed, disabled, type);
    return true;
}

// ---- pictures ----

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    if (!normal.empty()) loadTextureNormal(normal, type);
    if (!pressed.empty()) loadTexturePressed(pressed, type);
    if (!disabled.empty()) loadTextureDisabled(disabled, type);
}

void Button::loadPicture(Sprite* sprite, const std::string& name, TextureResType type) {
    SpriteFrame* frame = findWidgetPicture("Button", name, type);
    if (!frame) return;
    sprite->setSpriteFrame(frame);
    updateSizeFromRenderer();
    // Needed even when the size stays the same: the new frame can change which sprite is chosen,
    // for example when a pressed picture arrives during a press.
    show(look_);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    loadPicture(normal_, name, type);
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    loadPicture(pressed_, name, type);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    loadPicture(disabled_, name, type);
}

bool Button::isNormalTextureLoaded() const {
    return hasFrame(normal_);
}
bool Button::isPressedTextureLoaded() const {
    return hasFrame(pressed_);
}
bool Button::isDisabledTextureLoaded() const {
    return hasFrame(disabled_);
}

// The pressed and disabled pictures do not count here: a button with only a pressed picture is
// measured by its title.
Size Button::getVirtualRendererSize() const {
    if (hasFrame(normal_)) return normal_->getContentSize();
    return title_ ? title_->getContentSize() : Size();
}

void Button::onSizeChanged() {
    // init() creates the title after the three sprites, so a size change before that point stops
    // here.
    if (!title_) return;
    const Size& size = getContentSize();
    title_->setPosition(size.width * 0.5f, size.height * 0.5f);
    show(look_);
}

// ---- looks ----

void Button::onPressStateChangedToNormal() {
    show(Look::Normal);
}
void Button::onPressStateChangedToPressed() {
    show(Look::Pressed);
}
void Button::onPressStateChangedToDisabled() {
    show(Look::Disabled);
}

// Picks the sprite for the look, and the zoom of the pressed look on top of the fitted scale.
void Button::show(Look look) {
    look_ = look;
    if (!normal_) return;
    Sprite* shown = normal_;
    if (look == Look::Pressed && hasFrame(pressed_)) shown = pressed_;
    if (look == Look::Disabled && hasFrame(disabled_)) shown = disabled_;
    // Only a normal picture standing in for a missing disabled one is tinted. White takes the tint
    // off again once the button leaves that look.
    const bool dimmed = look == Look::Disabled && shown == normal_.get();
    for (Sprite* sprite : {normal_.get(), pressed_.get(), disabled_.get()}) {
        sprite->setVisible(sprite == shown);
        fitPicture(sprite, getContentSize(), !isIgnoreContentAdaptWithSize());
    }
    normal_->setColor(dimmed ? kDimmedColor : Color3B::white());
    const float zoom = look == Look::Pressed && pressedActionEnabled_ ? 1.f + zoomScale_ : 1.f;
    // The zoom multiplies the scale the sprite was fitted with: at zoom scale 0.1 a fitted scale
    // of 2 becomes 2.2. The title is not stretched, so it gets the plain 1.1.
    shown->setScale(shown->getScaleX() * zoom, shown->getScaleY() * zoom);
    title_->setScale(zoom);
}

void Button::setPressedActionEnabled(bool enabled) {
    pressedActionEnabled_ = enabled;
    show(look_);
}

void Button::setZoomScale(float scale) {
    // The negated comparison refuses NaN as well. At -1 the pressed look shrinks to nothing; below
    // that the factor would turn negative and mirror the button.
    if (!(scale >= -1.f)) {
        log("Button: zoom scale %f refused; use -1 or more", scale);
        return;
    }
    zoomScale_ = scale;
    show(look_);
}

// ---- title ----

void Button::setTitleText(const std::string& text) {
    title_->setString(text);
    // Matters while there is no normal picture, because the title's size is then the button's own.
    updateSizeFromRenderer();
}

const std::string& Button::getTitleText() const {
    return title_->getString();
}

void Button::setTitleFontName(const std::string& fontName) {
    title_->setFontName(fontName);
    updateSizeFromRenderer();
}

const std::string& Button::getTitleFontName() const {
    return title_->getFontName();
}

void Button::setTitleFontSize(float size) {
    title_->setFontSize(size);
    updateSizeFromRenderer();
}

float Button::getTitleFontSize() const {
    return title_->getFontSize();
}

void Button::setTitleColor(const Color3B& color) {
    title_->setTextColor(Color4B(color, 255));
}

Color3B Button::getTitleColor() const {
    return title_->getTextColor().rgb();
}

}  // namespace engine
