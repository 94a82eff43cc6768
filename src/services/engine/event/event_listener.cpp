/*
 * Both factories go through createWithInit; only a custom listener has arguments to check.
 */
#include "services/engine/event/event_listener.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createWithInit<EventListenerTouchOneByOne>();
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    return createWithInit<EventListenerCustom>(eventName, std::move(callback));
}

bool EventListenerCustom::init(const std::string& eventName, std::function<void(EventCustom*)> callback) {
    // An empty name is refused before anything is stored, so a failed init leaves name and
    // callback unset.
    if (eventName.empty()) return false;
    eventName_ = eventName;
    callback_ = std::move(callback);
    return true;
}

}  // namespace engine
