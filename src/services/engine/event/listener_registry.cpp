/*
 * Keeps every listener in a slot of one ordered vector, with a second index from node to
 * listeners, and the two must agree. Single and per-node removal fix the node index first and then
 * go through takeSlot, which empties the slot without shifting the others.
 */
#include "services/engine/event/listener_registry.h"

#include <algorithm>

#include "services/engine/core/tombstones.h"

namespace engine {

void ListenerRegistry::add(EventListener* listener) {
    listener->registered_ = true;
    listener->slot_ = slots_.size();
    slots_.emplace_back(listener);
    if (listener->node_) byNode_[listener->node_].push_back(listener);
}

RefPtr<EventListener> ListenerRegistry::remove(EventListener* listener) {
    // An unregistered listener still carries an index (0 at first, an old one after removal), so
    // the slot must hold this very listener before it counts as registered.
    if (!listener || listener->slot_ >= slots_.size() || slots_[listener->slot_].get() != listener) return {};
    if (listener->node_) {
        auto mine = byNode_.find(listener->node_);
        auto& listeners = mine->second;
        listeners.erase(std::find(listeners.begin(), listeners.end(), listener));
        if (listeners.empty()) byNode_.erase(mine);
    }
    return takeSlot(*listener);
}

std::vector<RefPtr<EventListener>> ListenerRegistry::removeListenersOf(const Node* node) {
    std::vector<RefPtr<EventListener>> taken;
    auto mine = byNode_.find(node);
    if (mine == byNode_.end()) return taken;
    // Moved out because erasing the entry destroys its vector.
    const std::vector<EventListener*> listeners = std::move(mine->second);
    byNode_.erase(mine);
    taken.reserve(listeners.size());
    for (EventListener* listener : listeners) taken.push_back(takeSlot(*listener));
    return taken;
}

std::vector<RefPtr<EventListener>> ListenerRegistry::removeAll() {
    std::vector<RefPtr<EventListener>> taken;
    taken.reserve(size());
    for (RefPtr<EventListener>& listener : slots_) {
        if (!listener) continue;
        listener->registered_ = false;
        listener->node_ = nullptr;
        taken.push_back(std::move(listener));
    }
    slots_.clear();
    tombstones_ = 0;
    byNode_.clear();
    return taken;
}

RefPtr<EventListener> ListenerRegistry::takeSlot(EventListener& listener) {
    listener.registered_ = false;
    listener.node_ = nullptr;
    // The index has to be used before the sweep below, which may renumber slots.
    RefPtr<EventListener> taken = std::move(slots_[listener.slot_]);
    ++tombstones_;
    sweepIfWorthIt();
    return taken;
}

void ListenerRegistry::sweepIfWorthIt() {
    // Only live listeners move (a tombstone is an empty slot), so nothing is released and nothing can
    // call back in here.
    if (!sweepTombstones(slots_, tombstones_, [](const RefPtr<EventListener>& slot) { return !slot; }))
        return;
    // With slots A, empty, B swept to A, B, the slot_ of B goes from 2 to 1; a stale index would
    // make remove ignore B.
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i]->slot_ = i;
}

}  // namespace engine
