#pragma once
// The engine's own touch listener for a node (widgets, menus): one touch at a time, swallowing, at the
// node's scene-graph priority, kept by removeAllEventListeners. Each handler keeps the node alive until
// it returns, since a callback it runs may remove or free the node.

#include <functional>

#include "services/engine/event/event_listener.h"

namespace engine {

class Node;
class Touch;

struct TouchHandlers {
    std::function<bool(Touch*)> began;
    std::function<void(Touch*)> moved;
    std::function<void(Touch*)> ended;
    std::function<void(Touch*)> cancelled;
};

// Registers a new listener for `owner` with the handlers and returns it (nothing when `owner` is none).
RefPtr<EventListenerTouchOneByOne> attachInternalTouchListener(Node* owner, TouchHandlers handlers,
                                                               bool swallow);
// Unregisters the listener and drops its handlers, so it can never call into a dead owner.
void detachInternalTouchListener(RefPtr<EventListenerTouchOneByOne>& listener);

}  // namespace engine
