#pragma once
// A push button: a normal, a pressed and a disabled picture, and an optional title on top.
//
// Looks: the pressed picture while a touch is held inside it (the normal one when there is none); the
// disabled picture when disabled or not bright (the normal one tinted kDimmedColor when there is none);
// else the normal picture. With the pressed action on, the pressed look is also zoomed by 1 + zoom scale.
// Size: the normal picture's size (the title's when there is no picture) unless given a size with
// ignoreContentAdaptWithSize(false), which stretches the pictures; a button without pictures at a set
// size is a plain touch area with a title. The title is centred on the button.
// Touch-enabled from creation; callbacks fire as for every widget (ENDED only when released inside).

#include <string>

#include "services/engine/ui/widget.h"

namespace engine {

class Label;
class Sprite;

class Button : public Widget {
  public:
    static constexpr Color3B kDimmedColor = Color3B(128, 128, 128);
    static constexpr float kDefaultZoomScale = 0.1f;

    static Button* create();
    // Empty names leave that picture out.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    const char* getTypeName() const override { return "Button"; }

    // Loads the three pictures; an empty name leaves that one as it is.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    // A picture that cannot be found keeps the old one.
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool isNormalTextureLoaded() const;
    bool isPressedTextureLoaded() const;
    bool isDisabledTextureLoaded() const;
    // The picture sprites (empty while not loaded).
    Sprite* getRendererNormal() const { return normal_.get(); }
    Sprite* getRendererClicked() const { return pressed_.get(); }
    Sprite* getRendererDisabled() const { return disabled_.get(); }

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleFontName(const std::string& fontName);
    const std::string& getTitleFontName() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    // The title's label, for outline and alignment.
    Label* getTitleRenderer() const { return title_.get(); }

    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }
    // Extra scale of the pressed look (0.1: 10 % larger); below -1 keeps the old value.
    void setZoomScale(float scale);
    float getZoomScale() const { return zoomScale_; }

    Size getVirtualRendererSize() const override;

  protected:
    Button() = default;
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    enum class Look { Normal, Pressed, Disabled };
    void loadPicture(Sprite* sprite, const std::string& name, TextureResType type);
    void show(Look look);

    RefPtr<Sprite> normal_;
    RefPtr<Sprite> pressed_;
    RefPtr<Sprite> disabled_;
    RefPtr<Label> title_;
    bool pressedActionEnabled_ = false;
    float zoomScale_ = kDefaultZoomScale;
    Look look_ = Look::Normal;
};

}  // namespace engine
