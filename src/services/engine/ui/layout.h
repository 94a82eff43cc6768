#pragma once
// A panel: a widget of a set size that holds other nodes, with an optional background and clipping.
//
// Background: none, one solid colour, or a vertical gradient (start colour at the top, end colour at
// the bottom). The background has its own opacity, multiplied with the panel's displayed opacity, so a
// panel can be a translucent black veil while its children stay opaque. Touch-enabled panels swallow
// every touch in their area, also when fully transparent. With clipping on, children are shown only
// inside the panel's rectangle (and only touched there). Default anchor: the lower-left corner.

#include "services/engine/ui/widget.h"

namespace engine {

class Layout : public Widget {
  public:
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    static Layout* create();
    const char* getTypeName() const override { return "Layout"; }

    void setBackGroundColorType(BackGroundColorType type) { backgroundType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return backgroundType_; }
    // The solid colour.
    void setBackGroundColor(const Color3B& color) { backgroundColor_ = color; }
    const Color3B& getBackGroundColor() const { return backgroundColor_; }
    // The gradient's top and bottom colours.
    void setBackGroundColor(const Color3B& startColor, const Color3B& endColor);
    const Color3B& getBackGroundStartColor() const { return gradientStart_; }
    const Color3B& getBackGroundEndColor() const { return gradientEnd_; }
    void setBackGroundColorOpacity(uint8_t opacity) { backgroundOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return backgroundOpacity_; }

    void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
    bool isClippingEnabled() const { return clippingEnabled_; }
    // The panel's rectangle in world space while clipping is on.
    bool getClippingRect(Rect& worldRect) const override;

    void draw(DrawList& list, const AffineTransform& world) const override;

  protected:
    Layout() = default;
    bool init() override;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    BackGroundColorType backgroundType_ = BackGroundColorType::NONE;
    Color3B backgroundColor_;
    Color3B gradientStart_;
    Color3B gradientEnd_;
    uint8_t backgroundOpacity_ = 255;
    bool clippingEnabled_ = false;
};

}  // namespace engine
