#pragma once
// What a bouncing ball and a growing whirl share: the targets they strike, and the re-hit time of each node
// struck (kept alive), so that a node inside the area is struck at most once per interval.

#include <memory>
#include <utility>
#include <vector>

#include "battle/strike_targets.h"
#include "services/engine/core/geometry.h"
#include "services/engine/core/ref.h"
#include "services/engine/scene/node.h"

class AreaStrike {
  public:
    AreaStrike() = default;
    AreaStrike(std::unique_ptr<StrikeTargets> targets, float rehitInterval);

    // Subtracts dt from every node's wait.
    void countDown(float dt);
    // Strikes `node` when it lies within sqrt(reachSquared) of `centre` and its wait is over.
    void checkCollision(const engine::Vec2& centre, float reachSquared, engine::Node* node);
    // Calls `check` for every candidate of this frame while `stillActive()` holds.
    template <typename Check, typename Active>
    void forEachCandidate(Check check, Active stillActive) {
        targets->forEachCandidate([&](engine::Node* node) {
            if (stillActive()) check(node);
        });
    }
    // Lets go of every node struck.
    void clear() { timers.clear(); }

  private:
    std::unique_ptr<StrikeTargets> targets;
    float rehitInterval = 0.f;
    // In first-hit order; a handful of entries.
    std::vector<std::pair<engine::RefPtr<engine::Node>, float>> timers;
};
