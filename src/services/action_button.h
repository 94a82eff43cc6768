#pragma once
// The small picture button of the battle's selection panel: a touch-enabled panel with a picture, a
// value above the bottom edge and a title at the bottom. The owner sets the picture's frame and the two
// texts directly and attaches its own touch handling.

#include "services/engine/ui/layout.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class ActionButton : public engine::Layout {
  public:
    // The name the grayscale program is registered under by the battle scenes.
    static constexpr const char* kGrayscaleProgram = "GrayscaleProgram";

    static ActionButton* create(const engine::Size& size);
    const char* getTypeName() const override { return "ActionButton"; }

    // On: the picture is drawn with the grayscale program (straight alpha); off: with the standard one.
    // When the grayscale program is not registered the picture keeps its look, and a line is logged.
    void setGrayScaleMode(bool on);

    // Without a frame until the owner gives it one.
    engine::Sprite* picture = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* valueLabel = nullptr;

  protected:
    ActionButton() = default;
    bool init(const engine::Size& size);

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
