/*
 * Builds and edits the frame list that an Animate action plays. Both factories go through init,
 * which checks the delay and the loop count before it stores either, and the setters hold to the
 * same limits afterwards. Frames enter through addSpriteFrame, which keeps the total of delay
 * units in step with the list.
 */
#include "services/engine/assets/animation.h"

#include "services/engine/core/log.h"

namespace engine {

Animation* Animation::create() {
    return createWithInit<Animation>(std::vector<SpriteFrame*>(), 0.f, 1u);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    return createWithInit<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned int loops) {
    // The negated >= also refuses NaN, which fails every ordered comparison; a plain < 0 test
    // would let it in.
    if (!(delayPerUnit >= 0.f) || loops == 0) {
        log("Animation: refused delay %g s with %u loops; the delay must not be negative and loops at least "
            "1",
            delayPerUnit, loops);
        return false;
    }
    delayPerUnit_ = delayPerUnit;
    loops_ = loops;
    frames_.reserve(frames.size());
    for (SpriteFrame* frame : frames)
        if (frame) addSpriteFrame(frame);
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (!frame || !(delayUnits >= 0.f)) {
        log("Animation: addSpriteFrame needs a frame and a delay of 0 units or more; nothing added");
        return;
    }
    frames_.push_back(AnimationFrame{frame, delayUnits});
    // getDuration multiplies this running total: frames of 1, 1 and 2 units at 0.1 s give 0.4 s.
    totalDelayUnits_ += delayUnits;
}

void Animation::setDelayPerUnit(float seconds) {
    if (!(seconds >= 0.f)) {
        log("Animation: delay per unit %g s refused; it must not be negative", seconds);
        return;
    }
    delayPerUnit_ = seconds;
}

void Animation::setLoops(unsigned int loops) {
    if (loops == 0) {
        log("Animation: 0 loops refused; an animation plays at least once");
        return;
    }
    loops_ = loops;
}

}  // namespace engine
