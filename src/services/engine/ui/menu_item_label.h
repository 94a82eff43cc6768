#pragma once
// A text entry of a Menu: the item is as large as its label, which it shows from its lower-left corner.
// Its colour (setColor) tints the label; disabled, the label shows the disabled colour instead. While
// a touch is held on it the item grows by kSelectedZoom.

#include <string>

#include "services/engine/ui/menu_item.h"

namespace engine {

class Label;

class MenuItemLabel : public MenuItem {
  public:
    static constexpr float kSelectedZoom = 1.2f;

    // Returns nothing without a label.
    static MenuItemLabel* create(Label* label, Callback callback = nullptr);
    const char* getTypeName() const override { return "MenuItemLabel"; }

    Label* getLabel() const { return label_.get(); }
    // Sets the label's text and takes its new size.
    void setString(const std::string& text);
    const std::string& getString() const;

    void setColor(const Color3B& color) override;
    void setDisabledColor(const Color3B& color);
    const Color3B& getDisabledColor() const { return disabledColor_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  protected:
    MenuItemLabel() = default;
    bool init(Label* label, Callback callback);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    void showColor();

    RefPtr<Label> label_;
    Color3B color_;
    Color3B disabledColor_ = Color3B(126, 126, 126);
    float unselectedScale_ = 1.f;
};

}  // namespace engine
