#pragma once
// Rotation in degrees, positive clockwise: RotateBy turns by an angle, RotateTo turns the short way to
// an angle and ends on exactly that angle.

#include "services/engine/action/action.h"

namespace engine {

class RotateBy : public ActionInterval {
  public:
    // Nothing (with a log line) for a value that is not finite.
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    RotateBy() = default;
    bool init(float duration, float degrees);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

    float degrees_ = 0.f;  // the angle asked for by create
    float start_ = 0.f;
    float end_ = 0.f;
};

class RotateTo : public RotateBy {
  public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    RotateTo() = default;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

}  // namespace engine
