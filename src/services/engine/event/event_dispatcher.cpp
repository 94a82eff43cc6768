#include "services/engine/event/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/node.h"
#include "services/engine/scene/scene.h"

namespace engine {

namespace {

// The nodes whose drawing positions a dispatch needs, and those positions once found.
struct DrawingRanks {
    static constexpr size_t kUnranked = static_cast<size_t>(-1);
    std::unordered_map<const Node*, size_t> ranks;  // kUnranked until the walk reaches the node
    size_t next = 0;
    size_t unranked = 0;
};

// Ranks the wanted nodes under `node` in visiting order (later = drawn on top). Only they are recorded,
// and the walk stops once all are ranked: a touch costs a visit of the tree, not a table of every node.
void rankInDrawingOrder(const Node* node, DrawingRanks& wanted) {
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0 && wanted.unranked > 0; ++i)
        rankInDrawingOrder(children[i], wanted);
    if (wanted.unranked == 0) return;
    if (auto found = wanted.ranks.find(node);
        found != wanted.ranks.end() && found->second == DrawingRanks::kUnranked) {
        found->second = wanted.next++;
        --wanted.unranked;
    }
    for (; i < children.size() && wanted.unranked > 0; ++i) rankInDrawingOrder(children[i], wanted);
}

// A scene-graph listener hears events while its node is in the running scene and not on its way out
// (its scene has asked to be replaced or popped: see Node::holdUntilExit).
bool isListening(const EventListener& listener) {
    const Node* node = listener.getAssociatedNode();
    return listener.isRegistered() && (!node || (node->isRunning() && !node->isHeldUntilExit()));
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    // Let go with the registry already empty: freed listeners may free nodes that call back in here.
    std::vector<RefPtr<EventListener>> all = registry_.removeAll();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: a scene-graph listener needs both a listener and a node");
        return;
    }
    if (listener->registered_) {
        log("EventDispatcher: this listener is already registered; make a new one for another node");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    registry_.add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners; use another value");
        return;
    }
    if (listener->registered_) {
        log("EventDispatcher: this listener is already registered");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    registry_.add(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    if (listener) addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // Dropped here, once the registry is consistent again (a dispatch in progress holds its own).
    RefPtr<EventListener> removed = registry_.remove(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Held until the whole subtree is out: a freed listener may free nodes that call back in here.
    std::vector<RefPtr<EventListener>> removed;
    takeListenersOf(*node, recursive, removed);
}

void EventDispatcher::takeListenersOf(const Node& node, bool recursive,
                                      std::vector<RefPtr<EventListener>>& taken) {
    for (RefPtr<EventListener>& listener : registry_.removeListenersOf(&node))
        taken.push_back(std::move(listener));
    if (!recursive) return;
    for (const Node* child : node.getChildren()) takeListenersOf(*child, true, taken);
}

template <typename Doomed>
void EventDispatcher::removeListenersWhere(Doomed&& doomed) {
    // Picked first (the walk must not change the registry) and held until all are out.
    std::vector<RefPtr<EventListener>> picked;
    registry_.forEach([&](const RefPtr<EventListener>& listener) {
        if (doomed(*listener)) picked.push_back(listener);
    });
    for (const RefPtr<EventListener>& listener : picked) registry_.remove(listener);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    removeListenersWhere([&eventName](const EventListener& listener) {
        return listener.kind_ == EventListener::Kind::Custom &&
               static_cast<const EventListenerCustom&>(listener).eventName_ == eventName;
    });
}

void EventDispatcher::removeAllEventListeners() {
    removeListenersWhere([](const EventListener& listener) { return !listener.internal_; });
}

size_t EventDispatcher::getListenerCount() const {
    return registry_.size();
}

bool EventDispatcher::hasListenersForNode(const Node* node) const {
    return registry_.hasListenersOf(node);
}

std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(EventListener::Kind kind) const {
    Scene* running = Director::getInstance()->getRunningScene();

    struct Ranked {
        RefPtr<EventListener> listener;
        int band;        // 0: fixed < 0, 1: scene graph, 2: fixed > 0
        long long rank;  // within the band, lower first
    };
    std::vector<Ranked> ranked;
    DrawingRanks drawing;
    registry_.forEach([&](const RefPtr<EventListener>& listener) {
        if (listener->kind_ != kind || !listener->enabled_) return;
        if (listener->node_) {
            if (!isListening(*listener) || !running) return;
            if (drawing.ranks.emplace(listener->node_, DrawingRanks::kUnranked).second) ++drawing.unranked;
            ranked.push_back({listener, 1, 0});
        } else {
            ranked.push_back({listener, listener->fixedPriority_ < 0 ? 0 : 2, listener->fixedPriority_});
        }
    });
    if (drawing.unranked > 0) {
        rankInDrawingOrder(running, drawing);
        const auto drawingRank = [&drawing](const Ranked& entry) {
            return drawing.ranks.at(entry.listener->node_);
        };
        // Nodes outside the running scene's tree hear nothing.
        ranked.erase(std::remove_if(ranked.begin(), ranked.end(),
                                    [&drawingRank](const Ranked& entry) {
                                        return entry.band == 1 &&
                                               drawingRank(entry) == DrawingRanks::kUnranked;
                                    }),
                     ranked.end());
        for (Ranked& entry : ranked) {
            if (entry.band == 1) entry.rank = -static_cast<long long>(drawingRank(entry));
        }
    }
    // Stable: the registry is walked in registration order, which breaks the ties.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.band != b.band) return a.band < b.band;
        return a.rank < b.rank;
    });
    std::vector<RefPtr<EventListener>> result;
    result.reserve(ranked.size());
    for (auto& r : ranked) result.push_back(std::move(r.listener));
    return result;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !enabled_) return;
    if (event->getType() == Event::Type::Touch) {
        dispatchTouchEvent(*static_cast<EventTouch*>(event));
        return;
    }
    auto* custom = static_cast<EventCustom*>(event);
    for (auto& listener : orderedListeners(EventListener::Kind::Custom)) {
        if (!isListening(*listener)) continue;
        auto* l = static_cast<EventListenerCustom*>(listener.get());
        if (l->eventName_ != custom->getEventName() || !l->callback_) continue;
        RefPtr<Node> keepNode(l->node_);
        event->setCurrentTarget(l->node_);
        auto callback = l->callback_;
        callback(custom);
        if (event->isStopped()) break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch& event) {
    Touch* touch = event.getTouch();
    const int id = touch->getId();
    const auto phase = event.getPhase();
    for (auto& listener : orderedListeners(EventListener::Kind::TouchOneByOne)) {
        // Checked again for each: an earlier listener may have asked for a scene change.
        if (!isListening(*listener)) continue;
        auto* l = static_cast<EventListenerTouchOneByOne*>(listener.get());
        // A node removed or freed by its own listener stays alive until the callback returns.
        RefPtr<Node> keepNode(l->node_);
        event.setCurrentTarget(l->node_);
        if (phase == EventTouch::Phase::Began) {
            if (!l->onTouchBegan) continue;
            auto began = l->onTouchBegan;
            if (!began(touch, &event)) continue;
            if (l->registered_) l->claimed_.insert(id);
            if (l->swallow_) break;
            continue;
        }
        if (!l->claimed_.count(id)) continue;
        std::function<void(Touch*, Event*)> handler = phase == EventTouch::Phase::Moved ? l->onTouchMoved
                                                      : phase == EventTouch::Phase::Ended
                                                          ? l->onTouchEnded
                                                          : l->onTouchCancelled;
        if (phase != EventTouch::Phase::Moved) l->claimed_.erase(id);
        if (handler) handler(touch, &event);
        if (event.isStopped()) break;
    }
    if (phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled) {
        // Listeners that were skipped (disabled, left the scene, on their way out) forget the touch too:
        // a touch claimed by a scene on its way out is dropped, not cancelled.
        registry_.forEach([id](const RefPtr<EventListener>& listener) {
            if (listener->kind_ == EventListener::Kind::TouchOneByOne) {
                static_cast<EventListenerTouchOneByOne*>(listener.get())->claimed_.erase(id);
            }
        });
    }
}

void EventDispatcher::dispatchTouch(EventTouch::Phase phase, int touchId, const Vec2& location) {
    RefPtr<Touch> touch;
    auto it = activeTouches_.find(touchId);
    if (phase == EventTouch::Phase::Began) {
        if (it != activeTouches_.end()) {
            log("EventDispatcher: touch %d began twice; the first is cancelled", touchId);
            dispatchTouch(EventTouch::Phase::Cancelled, touchId, it->second->getLocation());
        }
        touch = Touch::create(touchId, location);
        activeTouches_[touchId] = touch;
    } else {
        if (it == activeTouches_.end()) return;  // a touch that never began is ignored
        touch = it->second;
        touch->moveTo(location);
        if (phase != EventTouch::Phase::Moved) activeTouches_.erase(touchId);
    }
    if (!enabled_) return;
    EventTouch event(phase, touch.get());
    dispatchTouchEvent(event);
}

void EventDispatcher::queueTouch(EventTouch::Phase phase, int touchId, const Vec2& location) {
    queuedTouches_.push_back({phase, touchId, location});
}

void EventDispatcher::deliverQueuedInput() {
    std::vector<QueuedTouch> pending;
    pending.swap(queuedTouches_);
    for (const QueuedTouch& t : pending) dispatchTouch(t.phase, t.id, t.location);
}

}  // namespace engine
