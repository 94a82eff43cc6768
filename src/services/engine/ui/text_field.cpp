/*
 * Holds the typed text, shows it or the placeholder through one child label, and sends typing to a
 * single field at a time. New text from setString and insertText is first cut by limited(), then
 * refreshLabel() gives the label its string and colour and has the widget take its size again. A
 * pointer shared by all fields names the attached one; attaching, detaching and destruction keep
 * it current. Listeners are called through report() after the text or the pointer has changed, so
 * they see the new state.
 */
#include "services/engine/ui/text_field.h"

#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"
#include "services/engine/text/utf8.h"

namespace engine {

namespace {

// The field that takes typing; at most one.
TextField* attachedField = nullptr;

constexpr float kDefaultFontSize = 20.f;

}  // namespace

TextField* TextField::create() {
    return createWithInit<TextField>();
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    return createWithInit<TextField>(placeholder, fontName, fontSize);
}

TextField::~TextField() {
    // The shared pointer does not own the field, so it must be cleared here or the next
    // attachWithIME would call into a destroyed object.
    if (attachedField == this) attachedField = nullptr;
}

bool TextField::init() {
    return init("", "", kDefaultFontSize);
}

bool TextField::init(const std::string& placeholder, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    label_ =
        Label::createWithTTF("", fontName, fontSize, 0.f, TextHAlignment::Center, TextVAlignment::Center);
    if (!label_) return false;
    addChild(label_);
    placeholder_ = placeholder;
    setTouchEnabled(true);
    refreshLabel();
    return true;
}

// ---- text ----

std::string TextField::limited(const std::string& text) const {
    if (!maxLengthEnabled_ || utf8Length(text) <= static_cast<size_t>(maxLength_)) return text;
    // Cuts between characters, not bytes: with a maximum of 2, "aéb" (4 bytes in UTF-8) is cut at
    // byte offset 3 and leaves "aé".
    return text.substr(0, byteOffsetFromCharIndex(text, static_cast<size_t>(maxLength_)));
}

void TextField::setString(const std::string& text) {
    text_ = limited(text);
    refreshLabel();
}

size_t TextField::getStringLength() const {
    return utf8Length(text_);
}

void TextField::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    refreshLabel();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void TextField::setTextColor(const Color4B& color) {
    textColor_ = color;
    refreshLabel();
}

void TextField::setFontSize(float size) {
    label_->setFontSize(size);
    updateSizeFromRenderer();
}

float TextField::getFontSize() const {
    return label_->getFontSize();
}

void TextField::setFontName(const std::string& fontName) {
    label_->setFontName(fontName);
    updateSizeFromRenderer();
}

void TextField::setMaxLengthEnabled(bool enabled) {
    maxLengthEnabled_ = enabled;
    // Passing text_ to its own setter works because limited() returns a new string before text_ is
    // assigned; this applies the limit to text already held.
    setString(text_);
}

void TextField::setMaxLength(int length) {
    if (length < 1) {
        log("TextField: maximum length %d refused; give 1 or more characters", length);
        return;
    }
    maxLength_ = length;
    setString(text_);
}

void TextField::refreshLabel() {
    const bool empty = text_.empty();
    label_->setString(empty ? placeholder_ : text_);
    label_->setTextColor(empty ? placeholderColor_ : textColor_);
    updateSizeFromRenderer();
}

Size TextField::getVirtualRendererSize() const {
    return label_ ? label_->getContentSize() : Size();
}

void TextField::onSizeChanged() {
    if (!label_) return;
    const Size& size = getContentSize();
    label_->setPosition(size.width * 0.5f, size.height * 0.5f);
}

// ---- keyboard ----

void TextField::report(EventType event) {
    if (!callback_) return;
    // The listener may release the field or set another listener, so both the field and a copy of
    // the callback are held until the call returns.
    RefPtr<TextField> keep(this);
    auto callback = callback_;
    callback(this, event);
}

void TextField::attachWithIME() {
    if (attachedField == this) return;
    // The former field reports its detachment before this one becomes attached, so listeners hear
    // the two events in that order.
    if (attachedField) attachedField->detachWithIME();
    attachedField = this;
    report(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
    if (attachedField != this) return;
    // Cleared before the report, so a listener sees the field as detached and a nested
    // detachWithIME returns at once.
    attachedField = nullptr;
    report(EventType::DETACH_WITH_IME);
}

bool TextField::isAttachedWithIME() const {
    return attachedField == this;
}

void TextField::insertText(const std::string& utf8) {
    if (!isAttachedWithIME()) {
        log("TextField: typing ignored; attach the field first (tap it or call attachWithIME)");
        return;
    }
    const size_t newline = utf8.find('\n');
    // Only what precedes the first newline is typed: "ab\ncd" added to "x" gives "xab", and "cd"
    // is dropped. Without a newline, npos makes substr take the whole string.
    const std::string typed = limited(text_ + utf8.substr(0, newline));
    // When the field is full the cut text equals the old one, so no INSERT_TEXT is reported; a
    // newline still detaches below.
    if (typed != text_) {
        text_ = typed;
        refreshLabel();
        report(EventType::INSERT_TEXT);
    }
    if (newline != std::string::npos) detachWithIME();
}

void TextField::deleteBackward() {
    if (!isAttachedWithIME() || text_.empty()) return;
    // Erases from the start of the last character to the end, so "aé" loses both bytes of "é". The
    // empty check above also keeps the length minus one from wrapping round.
    text_.erase(byteOffsetFromCharIndex(text_, utf8Length(text_) - 1));
    refreshLabel();
    report(EventType::DELETE_BACKWARD);
}

void TextField::releaseUpEvent() {
    // The touch and click callbacks run inside the base call and may release this field, which
    // attachWithIME still needs afterwards.
    RefPtr<TextField> keep(this);
    Widget::releaseUpEvent();
    attachWithIME();
}

}  // namespace engine
