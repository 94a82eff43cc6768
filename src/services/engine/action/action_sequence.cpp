/*
 * Feeds a list of actions to the chain one at a time, with index_ marking the current one.
 */
#include "services/engine/action/action_sequence.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    // Refusing an empty list here is what lets firstLink read actions_[0] unchecked.
    if (!allActionsPresent("Sequence", actions)) return false;
    float total = 0.f;
    for (FiniteTimeAction* action : actions) {
        actions_.emplace_back(action);
        total += std::max(0.f, action->getDuration());
    }
    return initWithDuration(total);
}

FiniteTimeAction* Sequence::firstLink() {
    index_ = 0;
    return actions_[0].get();
}

FiniteTimeAction* Sequence::nextLink() {
    ++index_;
    // Null tells the chain that the last action is done; firstLink resets the index for another
    // run.
    return index_ < actions_.size() ? actions_[index_].get() : nullptr;
}

}  // namespace engine
