#pragma once
// A one-line text entry field.
//
// There is no on-screen keyboard here: a field is attached to the keyboard by a tap released on it or
// by attachWithIME(), and what the player types arrives through insertText (UTF-8) and deleteBackward,
// which a desktop window or a test calls. Only the attached field takes typing; attaching one field
// detaches the one attached before. A newline in the typed text is the return key: it detaches the field.
//
// With the maximum length on, the text holds at most that many characters (UTF-8 characters, not bytes):
// typing stops there and a longer setString is cut. The field shows its placeholder, in the placeholder
// colour, while the text is empty. It sizes itself to what it shows unless given a size with
// ignoreContentAdaptWithSize(false) and setContentSize; the text is centred in the field.

#include <functional>
#include <string>

#include "services/engine/ui/widget.h"

namespace engine {

class Label;

class TextField : public Widget {
  public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };
    using TextFieldCallback = std::function<void(Ref*, EventType)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    ~TextField() override;
    const char* getTypeName() const override { return "TextField"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    size_t getStringLength() const;
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color4B& color);
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // A size that is not positive keeps the old one.
    void setFontSize(float size);
    float getFontSize() const;
    void setFontName(const std::string& fontName);

    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    // At least 1; other values keep the old length.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }

    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }

    void attachWithIME();
    void detachWithIME();
    bool isAttachedWithIME() const;
    // Typing, as the keyboard delivers it; ignored (and logged) while the field is not attached.
    void insertText(const std::string& utf8);
    void deleteBackward();

    void addEventListener(TextFieldCallback callback) { callback_ = std::move(callback); }
    Label* getVirtualRenderer() const { return label_.get(); }
    Size getVirtualRendererSize() const override;

  protected:
    TextField() = default;
    bool init() override;
    bool init(const std::string& placeholder, const std::string& fontName, float fontSize);
    void releaseUpEvent() override;
    void onSizeChanged() override;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    void refreshLabel();
    void report(EventType event);
    // The text cut to the maximum length when it is on.
    std::string limited(const std::string& text) const;

    RefPtr<Label> label_;
    std::string text_;
    std::string placeholder_;
    Color4B textColor_;
    Color4B placeholderColor_ = Color4B(166, 166, 166, 255);
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
    KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
    TextFieldCallback callback_;
};

}  // namespace engine
