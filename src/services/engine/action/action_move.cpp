/*
 * Moves a node along a path measured from its start point, straight or in parabolic hops.
 * startWithTarget records where the node is, and MoveTo and JumpTo derive their delta from that
 * point. Each update then combines offsetAt or, at the end, endPoint with the shift caused from
 * outside, so a start has to come before the first update.
 */
#include "services/engine/action/action_move.h"

#include <cmath>

#include "services/engine/core/log.h"
#include "services/engine/scene/node.h"

namespace engine {

namespace {

bool checkPoint(const char* owner, const Vec2& point) {
    if (std::isfinite(point.x) && std::isfinite(point.y)) return true;
    log("%s: point (%f, %f) refused; it must be finite", owner, point.x, point.y);
    return false;
}

bool checkJump(float height, unsigned int jumps) {
    if (!std::isfinite(height)) {
        log("Jump: height %f refused; it must be finite", height);
        return false;
    }
    if (jumps == 0) {
        log("Jump: needs at least one hop; use a move instead");
        return false;
    }
    return true;
}

}  // namespace

void RelativeMove::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
    drift_ = Vec2();
}

void RelativeMove::update(float t) {
    // Whatever separates the node from where the last update left it is outside movement. With
    // start x 0 and delta 100, a node pushed from 50 to 70 gets a drift of 20, stands at 80 for t
    // 0.6 and ends at 120.
    drift_ += target_->getPosition() - previous_;
    const Vec2 next = t >= 1.f ? endPoint() + drift_ : start_ + drift_ + offsetAt(t);
    target_->setPosition(next);
    // Read back instead of copied from next, so a position the node stores differently does not
    // count as drift in the following update.
    previous_ = target_->getPosition();
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createWithInit<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    if (!checkPoint("Move", delta) || !initWithDuration(duration)) return false;
    delta_ = delta;
    return true;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createWithInit<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    // The position goes in as a delta only to be checked and stored for now; startWithTarget
    // replaces it once the start point is known.
    if (!MoveBy::init(duration, position)) return false;
    end_ = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, unsigned int jumps) {
    return createWithInit<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, unsigned int jumps) {
    if (!checkPoint("Jump", delta) || !checkJump(height, jumps) || !initWithDuration(duration)) return false;
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return true;
}

Vec2 JumpBy::offsetAt(float t) const {
    // Each hop is a parabola over its share of the time: 0 at both ends, `height` in the middle.
    const float hop = std::fmod(t * static_cast<float>(jumps_), 1.f);
    // With two jumps, t 0.25 gives hop 0.5 and the full height, while t 0.5 gives hop 0 and a
    // landing.
    const float lift = height_ * 4.f * hop * (1.f - hop);
    return Vec2(delta_.x * t, delta_.y * t + lift);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, unsigned int jumps) {
    return createWithInit<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, unsigned int jumps) {
    if (!JumpBy::init(duration, position, height, jumps)) return false;
    end_ = position;
    return true;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - start_;
}

}  // namespace engine
