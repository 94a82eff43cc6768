#pragma once
// What the bouncing ball and the growing whirl share: a sprite running a student's skill animation that
// strikes whatever lies within its hit distance, each node at most once per re-hit interval (the nodes
// struck are kept alive with their waits), until it ends by leaving its parent.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/strike_targets.h"
#include "services/engine/assets/animation.h"
#include "services/engine/core/ref.h"
#include "services/engine/scene/sprite.h"

class AreaSkill : public engine::Sprite {
  public:
    // Strikes `node` when it lies within the hit distance and its wait is over.
    void checkCollision(engine::Node* node);
    bool isFinished() const { return finished; }

  protected:
    // On the first frame of the student's skill animation, running it forever; false when it is missing.
    bool initSkill(const std::string& studentKey, std::unique_ptr<StrikeTargets> strikeTargets,
                   float interval);
    // Subtracts dt from every node's wait.
    void countDown(float dt);
    // Tests every candidate of this frame, stopping when the skill ends meanwhile.
    void strikeCandidates();
    // Leaves the parent and lets go of the animation and of every node struck.
    void endSkill();

    float hitDistanceSquared = 0.f;

  private:
    std::unique_ptr<StrikeTargets> targets;
    float rehitInterval = 0.f;
    // In first-hit order; a handful of entries.
    std::vector<std::pair<engine::RefPtr<engine::Node>, float>> timers;
    engine::RefPtr<engine::Animation> skillAnimation;
    bool finished = false;
};
