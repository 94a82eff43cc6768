/*
 * Does one-shot work on a node in the single update() call that ActionInstant::step makes per run.
 * Visibility, position and function calls take effect right there. Removal is split: the node is
 * detached now, and its cleanup goes through the action manager.
 */
#include "services/engine/action/action_instant.h"

#include <cmath>

#include "services/engine/action/action_manager.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return createWithInit<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    function_ = std::move(function);
    return true;
}

void CallFunc::update(float t) {
    (void)t;
    // The function may stop or restart this action; ActionInstant::step then sees a changed run
    // generation and skips markDone().
    if (function_) function_();
}

Show* Show::create() {
    return createWithInit<Show>();
}

void Show::update(float t) {
    (void)t;
    target_->setVisible(true);
}

Hide* Hide::create() {
    return createWithInit<Hide>();
}

void Hide::update(float t) {
    (void)t;
    target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createWithInit<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

void RemoveSelf::update(float t) {
    (void)t;
    // Held in a local because a stop() of this action during the removal would null target_.
    Node* node = target_;
    // A node without a parent is left as it is: cleanup is skipped too, even with cleanup_ set.
    if (!node->getParent()) return;
    node->removeFromParentAndCleanup(false);
    if (cleanup_) Director::getInstance()->getActionManager()->cleanupAfterPass(node);
}

Place* Place::create(const Vec2& position) {
    return createWithInit<Place>(position);
}

bool Place::init(const Vec2& position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        log("Place: position (%f, %f) refused; it must be finite", position.x, position.y);
        return false;
    }
    position_ = position;
    return true;
}

void Place::update(float t) {
    (void)t;
    target_->setPosition(position_);
}

}  // namespace engine
