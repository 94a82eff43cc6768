#pragma once
// Listeners registered with the event dispatcher.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "services/engine/core/ref.h"
#include "services/engine/event/event.h"

namespace engine {

class Node;

class EventListener : public Ref {
  public:
    enum class Kind { TouchOneByOne, Custom };
    Kind getKind() const { return kind_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    // The node of a scene-graph listener; nothing for fixed-priority listeners.
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    // Engine listeners (widgets' own) survive removeAllEventListeners.
    void setInternal(bool internal) { internal_ = internal; }
    bool isInternal() const { return internal_; }

  protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

  private:
    friend class EventDispatcher;
    friend class ListenerRegistry;
    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    bool internal_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    size_t slot_ = 0;  // where the registry keeps it
};

// One touch at a time: began decides whether the listener claims the touch; moved, ended and cancelled
// then go only to the claiming listeners, wherever the touch moves.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // A swallowing listener that claims a touch hides it from the listeners below.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    bool hasClaimed(int touchId) const { return claimed_.count(touchId) != 0; }

  private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
    bool init() { return true; }
    bool swallow_ = false;
    std::set<int> claimed_;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

class EventListenerCustom : public EventListener {
  public:
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return eventName_; }

  private:
    friend class EventDispatcher;
    EventListenerCustom() : EventListener(Kind::Custom) {}
    bool init(const std::string& eventName, std::function<void(EventCustom*)> callback);
    std::string eventName_;
    std::function<void(EventCustom*)> callback_;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
};

}  // namespace engine
