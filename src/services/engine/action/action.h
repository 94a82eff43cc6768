#pragma once
// Actions: small timed state machines run on a node by the action manager.
//
// Timing rules (every concrete action follows them):
// - An action is started (startWithTarget) when it is run, and first steps in the next frame's action
//   pass with that frame's dt.
// - A timed action accumulates time in double and finishes in the first frame where the accumulated time
//   reaches its duration (within 1e-6), so a 0.1 s delay at 1/60 s takes 6 frames. Its last update, and
//   only that one, is exactly t = 1.
// - An action of zero or negative length finishes in the tick it starts.
// - Time left over in the frame an action finishes (getOverflow) is handed on by sequences and repeats
//   to what comes next, so consecutive instant steps all run in the same frame.
// - stop() is called once when the action finishes or is stopped; `wasCompleted()` tells the two apart.
// - Running a kept action again restarts it from its beginning.

#include <cstdint>
#include <string>

#include "services/engine/core/ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to its target and resets its progress.
    virtual void startWithTarget(Node* target);
    // Called once when the action ends, finished or cancelled.
    virtual void stop();
    virtual bool isDone() const { return done_; }
    // Advances by dt seconds (already scaled by the global time scale).
    virtual void step(float dt) = 0;
    // Applies progress t in 0..1.
    virtual void update(float t) { (void)t; }

    Node* getTarget() const { return target_; }
    // The node the action was run on (a targeted action drives another node, but stays on this one).
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* target) { target_ = target; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Whether the action reached its end rather than being stopped early.
    bool wasCompleted() const { return completed_; }
    // Seconds of the last step beyond the action's end; 0 while running.
    virtual double getOverflow() const { return 0.0; }

  protected:
    Action() = default;
    void markDone() {
        done_ = true;
        completed_ = true;
    }
    // Changes on every start and stop: a composite compares it around a child's step to notice that the
    // step stopped or restarted the composite itself.
    uint32_t getRunGeneration() const { return runGeneration_; }

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
    bool done_ = false;
    bool completed_ = false;
    uint32_t runGeneration_ = 0;
};

// An action with a known length.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

  protected:
    float duration_ = 0.f;
};

// An action spread over time: step() turns elapsed time into progress and calls update(t).
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }
    double getOverflow() const override;

  protected:
    // Refuses (logs, returns false) a duration that is not finite; 0 or less finishes in its first tick.
    bool initWithDuration(float duration);
    // One step's work once the elapsed time has advanced: update(t) with the progress, 1 on the last
    // step. An action that reads the elapsed time itself may skip working out the progress.
    virtual void stepTo(bool finished);
    double elapsed_ = 0.0;
};

// An action that does its work at once, in the tick it starts.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    double getOverflow() const override { return overflow_; }

  private:
    double overflow_ = 0.0;
};

}  // namespace engine
