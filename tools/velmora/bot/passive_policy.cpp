/*
 * Makes no gesture and remembers for good that a defeat showed.
 */
#include "bot/passive_policy.h"

namespace bot {

Gesture PassivePolicy::decide(const Screen& screen) {
    if (screen.pause.shown && screen.pause.defeated) givenUp_ = true;
    return Gesture::none();
}

}  // namespace bot
