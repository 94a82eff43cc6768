#pragma once
// Opacity: FadeTo reaches an opacity from the node's opacity when it starts; FadeIn goes to 255 and
// FadeOut to 0.

#include <cstdint>

#include "services/engine/action/action.h"

namespace engine {

class FadeTo : public ActionInterval {
  public:
    // Nothing (with a log line) for a duration that is not finite.
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    FadeTo() = default;
    bool init(float duration, uint8_t opacity);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    uint8_t start_ = 255;
    uint8_t end_ = 255;
};

class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);

  protected:
    FadeIn() = default;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);

  protected:
    FadeOut() = default;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

}  // namespace engine
