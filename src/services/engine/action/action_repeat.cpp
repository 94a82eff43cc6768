/*
 * Supplies the same inner action again and again as the next link of a chain, either a counted
 * number of times or without end. Repeat counts rounds between firstLink and nextLink.
 */
#include "services/engine/action/action_repeat.h"

#include <algorithm>
#include <limits>

#include "services/engine/core/log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createWithInit<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        log("Repeat: needs an action to repeat");
        return false;
    }
    if (times == 0) {
        log("Repeat: needs at least one round; leave the action out instead");
        return false;
    }
    inner_ = action;
    times_ = times;
    // A negative inner duration counts as 0; an action of 0.5 seconds run 3 times lasts 1.5.
    return initWithDuration(std::max(0.f, action->getDuration()) * static_cast<float>(times));
}

FiniteTimeAction* Repeat::firstLink() {
    // Counting starts over here, so a restarted Repeat runs all its rounds again.
    round_ = 1;
    return inner_.get();
}

FiniteTimeAction* Repeat::nextLink() {
    if (round_ >= times_) return nullptr;
    ++round_;
    return inner_.get();
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return createWithInit<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever: needs an action to repeat");
        return false;
    }
    inner_ = action;
    // Set directly because initWithDuration refuses a duration that is not finite.
    duration_ = std::numeric_limits<float>::infinity();
    return true;
}

}  // namespace engine
