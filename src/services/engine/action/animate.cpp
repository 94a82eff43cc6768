/*
 * Plays an animation's frames on a sprite by looking up elapsed time in a table of frame start
 * times. init builds the table for one loop, startWithTarget finds the sprite and remembers its
 * frame, and both stepTo and update lead through showAt or straight to show. stop may put the
 * remembered frame back.
 */
#include "services/engine/action/animate.h"

#include <algorithm>
#include <cmath>

#include "services/engine/core/log.h"
#include "services/engine/scene/sprite.h"

namespace engine {

namespace {
// Slack for rounding: a time just short of a frame or loop boundary counts as having reached it.
constexpr double kTimeEpsilon = 1e-6;
}

Animate* Animate::create(Animation* animation) {
    return createWithInit<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation || animation->getFrames().empty()) {
        log("Animate: needs an animation with at least one frame");
        return false;
    }
    animation_ = animation;
    const double delay = animation->getDelayPerUnit();
    double start = 0.0;
    for (const AnimationFrame& frame : animation->getFrames()) {
        frames_.push_back(frame.spriteFrame);
        // With a delay of 0.1 and frames of 1, 2 and 1 units, the starts are 0, 0.1 and 0.3 and
        // the loop lasts 0.4.
        startTimes_.push_back(start);
        start += frame.delayUnits * delay;
    }
    loopDuration_ = start;
    loops_ = animation->getLoops();
    restoreOriginalFrame_ = animation->getRestoreOriginalFrame();
    return initWithDuration(static_cast<float>(loopDuration_ * loops_));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // On a target that is not a Sprite this stays null, and the action runs its time without
    // showing anything.
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_ && target)
        log("Animate: the target is a %s, not a Sprite; no frames shown", target->getTypeName());
    originalFrame_ = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    shownAny_ = false;
}

void Animate::stepTo(bool finished) {
    if (finished) {
        update(1.f);
    } else if (sprite_) {
        showAt(std::min(elapsed_, loopDuration_ * loops_));
    }
}

void Animate::update(float t) {
    if (!sprite_) return;
    if (t >= 1.f) {
        show(frames_.size() - 1);
        return;
    }
    showAt(double(t) * (loopDuration_ * loops_));
}

void Animate::showAt(double time) {
    double local = time;
    // A single loop is always the first (times are never negative), so it needs no division.
    if (loopDuration_ > 0.0 && loops_ != 1) {
        // With loops of 0.4 played twice, time 0.55 falls in loop 1 at local 0.15. At 0.8 the cap
        // keeps loop 1, so the last frame stays instead of the first returning.
        const double loop = std::min(std::floor((time + kTimeEpsilon) / loopDuration_), double(loops_ - 1));
        local = time - loop * loopDuration_;
    }
    // The last frame whose start time has been reached; most steps stay on the frame already shown.
    const double reached = local + kTimeEpsilon;
    if (shownAny_ && startTimes_[shownIndex_] <= reached &&
        (shownIndex_ + 1 == startTimes_.size() || reached < startTimes_[shownIndex_ + 1]))
        return;
    // upper_bound finds the first start after the time, so the frame before it is current: 0.15
    // gives index 1 in starts 0, 0.1, 0.3. Among frames sharing a start, the last wins.
    const auto next = std::upper_bound(startTimes_.begin(), startTimes_.end(), reached);
    show(size_t(std::max<std::ptrdiff_t>(next - startTimes_.begin() - 1, 0)));
}

void Animate::show(size_t index) {
    // shownAny_ is needed because shownIndex_ may still hold the index of an earlier run.
    if (shownAny_ && shownIndex_ == index) return;
    shownIndex_ = index;
    shownAny_ = true;
    sprite_->setSpriteFrame(frames_[index].get());
}

void Animate::stop() {
    if (sprite_ && restoreOriginalFrame_ && originalFrame_) sprite_->setSpriteFrame(originalFrame_.get());
    // With the sprite cleared, later updates do nothing and a second stop does not restore again.
    sprite_ = nullptr;
    originalFrame_.reset();
    ActionInterval::stop();
}

}  // namespace engine
