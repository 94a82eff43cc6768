/*
 * Waits by letting elapsed time run; its update() does nothing.
 */
#include "services/engine/action/action_delay.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return createWithInit<DelayTime>(duration);
}

}  // namespace engine
