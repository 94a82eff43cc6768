#pragma once
// Instant actions: each does its work in the tick it starts and hands the whole frame time on
// (ActionInstant), so several of them in a sequence all run in the same frame.

#include <functional>

#include "services/engine/action/action.h"
#include "services/engine/core/geometry.h"

namespace engine {

// Calls a function. An empty function is allowed and does nothing.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;

  protected:
    CallFunc() = default;
    bool init(std::function<void()> function);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    std::function<void()> function_;
};

// Makes the target visible.
class Show : public ActionInstant {
  public:
    static Show* create();
    void update(float t) override;

  protected:
    Show() = default;
    bool init() { return true; }

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

// Makes the target invisible.
class Hide : public ActionInstant {
  public:
    static Hide* create();
    void update(float t) override;

  protected:
    Hide() = default;
    bool init() { return true; }

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

// Removes the target from its parent. The removal itself never stops the running actions, so the steps
// that follow in the same sequence still run in this frame (a call after the removal, for instance). With
// `cleanup` the node's actions, schedules and listeners are stopped once the current action pass ends,
// unless something gave the node a parent again meanwhile.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

  protected:
    RemoveSelf() = default;
    bool init(bool cleanup);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    bool cleanup_ = true;
};

// Sets the target's position at once.
class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    void update(float t) override;

  protected:
    Place() = default;
    bool init(const Vec2& position);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    Vec2 position_;
};

}  // namespace engine
