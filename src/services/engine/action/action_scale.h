#pragma once
// Scaling: ScaleTo reaches given scales, ScaleBy multiplies the scales the node has when it starts.

#include "services/engine/action/action.h"

namespace engine {

class ScaleTo : public ActionInterval {
  public:
    // Nothing (with a log line) for a value that is not finite.
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ScaleTo() = default;
    bool init(float duration, float scaleX, float scaleY);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

    // The scales the node is asked for by create; ScaleBy reads them as factors.
    float argX_ = 1.f, argY_ = 1.f;
    float startX_ = 1.f, startY_ = 1.f;
    float endX_ = 1.f, endY_ = 1.f;
};

class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;

  protected:
    ScaleBy() = default;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

}  // namespace engine
