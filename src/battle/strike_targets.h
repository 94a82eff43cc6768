#pragma once
// What a bouncing ball or a growing whirl strikes, and with what: in the classroom the zombie units, each
// struck with a fresh copy of a student's attack; the final stage brings its own enemies and attack.

#include <functional>
#include <memory>

#include "battle/attack_info.h"

namespace engine {
class Node;
}

class StrikeTargets {
  public:
    virtual ~StrikeTargets() = default;
    // Calls `visit` for every node that may be struck this frame, in the battle's order. A node that
    // leaves the list while it is walked does not make the walk skip the next one.
    virtual void forEachCandidate(const std::function<void(engine::Node*)>& visit) const = 0;
    // Strikes `node` once with a fresh copy of the stored attack.
    virtual void strike(engine::Node* node) const = 0;
};

// The classroom's targets: every zombie of the running battle, struck through the students' attack rule.
std::unique_ptr<StrikeTargets> classroomStrikes(const AttackInfo& attack);
