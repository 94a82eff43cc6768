#pragma once
// Delivers touches and custom events to listeners, synchronously, on the main thread.
//
// Order of touch listeners: fixed priorities below 0 (lowest first), then scene-graph listeners with the
// node drawn on top asked first (a node ranks at its own drawing position: above its children of z < 0,
// below those of z >= 0), then fixed priorities above 0 (lowest first); equal ranks keep registration
// order. Scene-graph listeners only hear events (touches and custom events) while their node is in the
// running scene and that scene has not asked to be replaced or popped (or pushed over).
//
// From such a request on, the outgoing scene takes no more input, also in the rest of the same frame:
// its touch listeners and widgets hear no began, moved or ended, and a touch one of them had claimed is
// dropped (no cancel either: the scene is not run again, and a cancel handler would run over the state
// it left). Its scene-graph custom-event listeners are held too. Fixed-priority listeners belong to no
// node and go on hearing everything; a scene that registered some removes them itself on exit.
//
// Began: each listener in order may claim the touch; a claiming listener that swallows stops the search.
// Moved, ended and cancelled go only to the listeners that claimed that touch.
//
// Listeners added during a dispatch hear the next event, not the current one; listeners removed during a
// dispatch are not called again, and one removed inside its own callback stays alive until it returns.
//
// Cost: removing a listener, or a node's listeners, costs that node's listeners, not everyone's (see
// ListenerRegistry).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/engine/event/event_listener.h"
#include "services/engine/event/listener_registry.h"

namespace engine {

class Node;

class EventDispatcher {
  public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 is reserved for scene-graph listeners and is refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom-event listener at fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    // Every listener the game registered; the engine's internal ones stay.
    void removeAllEventListeners();

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Delivers one touch phase at once.
    void dispatchTouch(EventTouch::Phase phase, int touchId, const Vec2& location);
    // Queues a touch phase for the next frame (the frame loop delivers queued input first).
    void queueTouch(EventTouch::Phase phase, int touchId, const Vec2& location);
    void deliverQueuedInput();

    size_t getListenerCount() const;
    bool hasListenersForNode(const Node* node) const;
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

  private:
    struct QueuedTouch {
        EventTouch::Phase phase;
        int id;
        Vec2 location;
    };

    // Appends the listeners of `node` (and its subtree when `recursive`) to `taken`, unregistered.
    void takeListenersOf(const Node& node, bool recursive, std::vector<RefPtr<EventListener>>& taken);
    // Unregisters every listener `doomed` picks.
    template <typename Doomed>
    void removeListenersWhere(Doomed&& doomed);
    std::vector<RefPtr<EventListener>> orderedListeners(EventListener::Kind kind) const;
    void dispatchTouchEvent(EventTouch& event);

    ListenerRegistry registry_;
    std::map<int, RefPtr<Touch>> activeTouches_;
    std::vector<QueuedTouch> queuedTouches_;
    bool enabled_ = true;
};

}  // namespace engine
