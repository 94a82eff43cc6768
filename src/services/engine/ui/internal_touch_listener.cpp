/*
 * Connects a node's touch handlers to the event dispatcher and takes them off again. The listener
 * holds only a plain pointer to the node, so the owner must detach it before it dies.
 */
#include "services/engine/ui/internal_touch_listener.h"

#include "services/engine/core/director.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/scene/node.h"

namespace engine {

RefPtr<EventListenerTouchOneByOne> attachInternalTouchListener(Node* owner, TouchHandlers handlers,
                                                               bool swallow) {
    if (!owner) return {};
    RefPtr<EventListenerTouchOneByOne> listener = EventListenerTouchOneByOne::create();
    listener->setInternal(true);
    listener->setSwallowTouches(swallow);
    // Holding a reference in the lambda itself would keep the owner alive as long as the listener,
    // so one is taken per call instead. All four handlers must be set, since calling an empty
    // std::function throws.
    listener->onTouchBegan = [owner, began = std::move(handlers.began)](Touch* touch, Event*) {
        RefPtr<Node> keep(owner);
        return began(touch);
    };
    listener->onTouchMoved = [owner, moved = std::move(handlers.moved)](Touch* touch, Event*) {
        RefPtr<Node> keep(owner);
        moved(touch);
    };
    listener->onTouchEnded = [owner, ended = std::move(handlers.ended)](Touch* touch, Event*) {
        RefPtr<Node> keep(owner);
        ended(touch);
    };
    listener->onTouchCancelled = [owner, cancelled = std::move(handlers.cancelled)](Touch* touch, Event*) {
        RefPtr<Node> keep(owner);
        cancelled(touch);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    return listener;
}

void detachInternalTouchListener(RefPtr<EventListenerTouchOneByOne>& listener) {
    if (!listener) return;
    listener->onTouchBegan = nullptr;
    listener->onTouchMoved = nullptr;
    listener->onTouchEnded = nullptr;
    listener->onTouchCancelled = nullptr;
    // Without a director there is no dispatcher to unregister from; the listener is still reset,
    // so a second call returns at the top.
    if (Director* director = Director::peekInstance())
        director->getEventDispatcher()->removeEventListener(listener);
    listener.reset();
}

}  // namespace engine
