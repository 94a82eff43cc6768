#pragma once
// Moves: straight (MoveBy, MoveTo) and in parabolic hops (JumpBy, JumpTo).
//
// Moves add up: each step moves the node from where it is now, so two moves in a spawn combine, and a
// position set from outside while a move runs shifts the rest of the move with it. Without such
// interference a move ends exactly on its end point.

#include "services/engine/action/action.h"
#include "services/engine/core/geometry.h"

namespace engine {

// Base of the moves: a path relative to the start point, shifted by outside changes of the position.
class RelativeMove : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    // Offset from the start point at progress t < 1.
    virtual Vec2 offsetAt(float t) const = 0;
    // Where the move ends when nothing else moved the node.
    virtual Vec2 endPoint() const = 0;

    Vec2 start_;

  private:
    Vec2 previous_;
    Vec2 drift_;
};

// Moves by `delta` over `duration` seconds.
class MoveBy : public RelativeMove {
  public:
    // Nothing (with a log line) for a duration or delta that is not finite.
    static MoveBy* create(float duration, const Vec2& delta);

  protected:
    MoveBy() = default;
    bool init(float duration, const Vec2& delta);
    Vec2 offsetAt(float t) const override { return delta_ * t; }
    Vec2 endPoint() const override { return start_ + delta_; }

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

    Vec2 delta_;
};

// Moves to `position` over `duration` seconds, from wherever the node is when the move starts.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

  protected:
    MoveTo() = default;
    bool init(float duration, const Vec2& position);
    Vec2 endPoint() const override { return end_; }

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    Vec2 end_;
};

// Moves by `delta` in `jumps` hops of `height` points over `duration` seconds.
class JumpBy : public RelativeMove {
  public:
    // Nothing (with a log line) for a non-finite value or zero jumps.
    static JumpBy* create(float duration, const Vec2& delta, float height, unsigned int jumps);

  protected:
    JumpBy() = default;
    bool init(float duration, const Vec2& delta, float height, unsigned int jumps);
    Vec2 offsetAt(float t) const override;
    Vec2 endPoint() const override { return start_ + delta_; }

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

    Vec2 delta_;
    float height_ = 0.f;
    unsigned int jumps_ = 1;
};

// Jumps to `position` in `jumps` hops of `height` points over `duration` seconds.
class JumpTo : public JumpBy {
  public:
    static JumpTo* create(float duration, const Vec2& position, float height, unsigned int jumps);
    void startWithTarget(Node* target) override;

  protected:
    JumpTo() = default;
    bool init(float duration, const Vec2& position, float height, unsigned int jumps);
    Vec2 endPoint() const override { return end_; }

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    Vec2 end_;
};

}  // namespace engine
