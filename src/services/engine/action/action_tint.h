#pragma once
// Colour: TintTo reaches a colour from the node's colour when it starts; TintBy adds to each channel
// (clamped to 0..255).

#include <cstdint>

#include "services/engine/action/action.h"
#include "services/engine/core/geometry.h"

namespace engine {

class TintTo : public ActionInterval {
  public:
    // Nothing (with a log line) for a duration that is not finite.
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    TintTo() = default;
    bool init(float duration, const Color3B& color);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

    Color3B start_;
    Color3B end_;
};

class TintBy : public TintTo {
  public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    void startWithTarget(Node* target) override;

  protected:
    TintBy() = default;
    bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    int16_t deltas_[3] = {0, 0, 0};
};

}  // namespace engine
