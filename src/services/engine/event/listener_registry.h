#pragma once
// The event dispatcher's registered listeners: kept in registration order and found by their node.
//
// Cost: removing a listener costs its node's other listeners, removing a node's listeners costs those,
// whatever else is registered. A removed listener leaves a tombstone in the order; tombstones are swept
// out once they outnumber the live listeners, so the sweep is paid for by the removals. A dispatch walks
// a copy of the order it took, never the registry itself, so a sweep may come at any time.
//
// Removal hands the dispatcher's reference back to the caller, to be let go once the caller's own state
// is consistent: freeing a listener frees what its callbacks hold, nodes among them, and a freed node
// removes its own listeners.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "services/engine/event/event_listener.h"

namespace engine {

class ListenerRegistry {
  public:
    // Registers `listener` (its node, if any, already set) after every listener registered so far.
    void add(EventListener* listener);
    // Unregisters `listener` and forgets its node; nothing when it is not registered here.
    RefPtr<EventListener> remove(EventListener* listener);
    // Unregisters every listener of `node`, in registration order.
    std::vector<RefPtr<EventListener>> removeListenersOf(const Node* node);
    // Unregisters everything, for a dispatcher going away.
    std::vector<RefPtr<EventListener>> removeAll();

    size_t size() const { return slots_.size() - tombstones_; }
    bool hasListenersOf(const Node* node) const { return byNode_.count(node) != 0; }

    // Calls `visit` with each listener in registration order; `visit` must not add or remove any.
    template <typename Visit>
    void forEach(Visit&& visit) const {
        for (const RefPtr<EventListener>& listener : slots_) {
            if (listener) visit(listener);
        }
    }

  private:
    RefPtr<EventListener> takeSlot(EventListener& listener);
    void sweepIfWorthIt();

    std::vector<RefPtr<EventListener>> slots_;  // registration order; tombstones are empty
    size_t tombstones_ = 0;
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;  // each in registration order
};

}  // namespace engine
