#pragma once
// A filled rectangle: a colour and opacity over its content size, the design size by default.

#include "services/engine/scene/node.h"

namespace engine {

class LayerColor : public Node {
  public:
    // Transparent black of the design size.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    const char* getTypeName() const override { return "LayerColor"; }

    // Colour and opacity in one call.
    void setColor4B(const Color4B& color);
    Color4B getColor4B() const { return Color4B(getColor(), getOpacity()); }
    void draw(DrawList& list, const AffineTransform& world) const override;

  protected:
    LayerColor() = default;
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

}  // namespace engine
