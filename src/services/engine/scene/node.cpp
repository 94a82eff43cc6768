/*
 * Keeps a tree of reference-counted nodes and derives from it the drawing order, transforms,
 * displayed colour and opacity, and whether a node's actions and timers may run. A parent retains
 * its children while a child points back with a plain pointer, so insertChild and detachChild
 * change both sides together. Enter, exit, pause and hold set flags first and then call
 * syncPauseState, which hands the combined result to the action manager and scheduler. The
 * life-cycle walks run over retained snapshots, because a handler may change the child list under
 * them.
 */
#include "services/engine/scene/node.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "services/engine/action/action_manager.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/render/program_state.h"
#include "services/engine/scene/scene.h"

namespace engine {

namespace {

// One counter serves all parents. It starts at 1, so 0 marks a node that was never inserted.
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

constexpr float kPi = 3.14159265358979323846f;

}  // namespace

Node* Node::create() {
    return createWithInit<Node>();
}

Node::Node() = default;

Node::~Node() {
    for (Node* child : children_) {
        // Children that outlive this node (retained elsewhere) must not point back at it.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // A node may die when there is no director. Otherwise the action manager, scheduler and
    // dispatcher must drop this address before it goes stale.
    if (Director* director = Director::peekInstance()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->removeTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

// ---- hierarchy ----

void Node::addChild(Node* child) {
    // Keeps the z the child already has. Null is passed on so that the overload with a z logs it;
    // the tag and name overloads return silently.
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // Set before the child is added, so that its onEnter already sees the tag.
    child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node: addChild was given no child");
        return;
    }
    if (child == this) {
        log("Node: a node cannot be its own child");
        return;
    }
    // A cycle would make the upward walks, such as getScene, endless. With A over B over C, adding
    // A to C walks C, B, A and stops there.
    for (const Node* up = this; up; up = up->parent_) {
        if (up == child) {
            log("Node: refusing to add an ancestor as a child");
            return;
        }
    }
    if (child->parent_) {
        log("Node: the child already had a parent; it is moved to the new one");
        // The old parent's reference may be the last one, so this one keeps the child alive
        // between the two parents. Removal without clean-up lets its actions and schedules survive
        // the move.
        RefPtr<Node> keep(child);
        child->removeFromParentAndCleanup(false);
        insertChild(child, localZOrder);
    } else {
        insertChild(child, localZOrder);
    }
    // Displayed values come before onEnter, so that enter handlers see the inherited colour and
    // opacity.
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    // If this node is not running yet, the child waits until this node's own onEnter reaches it.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int localZOrder) {
    // Balanced by the release in detachChild or in the destructor.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    children_.push_back(child);
    // The child is only appended; sorting waits for the next getChildren, so a batch of additions
    // costs one sort.
    childrenDirty_ = true;
}

void Node::detachChild(Node* child, bool cleanup) {
    // Exit handlers and clean-up run while the child is still attached, so they can still reach
    // its parent and scene.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The child may have been moved by its own exit handling; find it again. From the back: what leaves
    // soonest is what came last (effects), so a crowded layer is not searched whole.
    auto it = std::find(children_.rbegin(), children_.rend(), child);
    // An exit handler may already have removed the child, and that removal released it; a second
    // release would be one too many.
    if (it == children_.rend()) return;
    // The base of a reverse iterator lies one past its element. In {A, B, C} with B found,
    // it.base() is at C and std::next(it).base() is at B.
    children_.erase(std::next(it).base());
    child->parent_ = nullptr;
    // Comes last because it may destroy the child.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

// Removes one child per call: where several share the tag, the first in drawing order.
void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Exit handlers may touch the list; work on a retained snapshot.
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    // A child that an earlier handler removed or moved fails removeChild's parent check and is
    // skipped. Children added by handlers during the loop stay.
    for (auto& child : snapshot) removeChild(child.get(), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // Arrival numbers settle equal z. Children given as (z, arrival) (1, 5), (0, 7), (0, 6) end up
    // as (0, 6), (0, 7), (1, 5).
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// Returns the live list, not a copy: a caller that adds or removes children while looping over it
// must copy it first.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    // Untagged nodes carry this value, so searching for it would return an arbitrary untagged
    // child. The empty name below is refused for the same reason.
    if (tag == kInvalidTag) return nullptr;
    for (Node* child : getChildren()) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : getChildren()) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* top = this;
    while (top->parent_) top = top->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(top));
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A fresh number puts the child after its siblings of equal z, even when its z does not
    // change.
    child->orderOfArrival_ = nextOrderOfArrival();
    childrenDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // Goes through the parent so that its list is marked for sorting. A detached node just
        // stores z, which the one-argument addChild later uses.
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// ---- geometry ----

void Node::setPosition(const Vec2& position) {
    // A NaN or infinity would spread through the transforms to the whole subtree. The old position
    // stays.
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        log("Node: position (%f, %f) refused; it must be finite", position.x, position.y);
        return;
    }
    position_ = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
    // An anchor of (0.5, 0.5) on a 200 by 100 node gives (100, 50).
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

void Node::setScale(float scale) {
    // Uses the virtual axis setters, so an override of either also sees uniform scaling.
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
}
void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

AffineTransform Node::getNodeToParentTransform() const {
    // p' = position + R(rotation) * S(scale) * (p - anchorInPoints); positive degrees turn clockwise.
    const float radians = rotation_ * kPi / 180.f;
    const float c = std::cos(radians), s = std::sin(radians);
    AffineTransform t;
    // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so (1, 0) maps to (0, -1):
    // clockwise with y pointing up.
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    const Vec2 anchor = getAnchorPointInPoints();
    // Chosen so that the anchor lands on position_. With position (10, 20), scale 2, no rotation
    // and anchor (2, 1), tx is 6 and ty is 18, and (2, 1) maps to (10, 20).
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Nothing is cached: the cost grows with depth, but a moved ancestor has no descendants to
    // notify.
    for (const Node* up = parent_; up; up = up->parent_) t = up->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- appearance ----

bool Node::isVisibleInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    // 255 is the neutral factor, used when there is no parent or it does not cascade.
    const uint8_t parentOpacity = parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, at most 65025, so it cannot overflow. Division truncates:
    // 128 under 128 gives 64, while 255 leaves the other value unchanged.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    onDisplayedChanged();
    if (cascadeOpacity_) {
        // Loops over the live list, so an onDisplayedChanged override must not add or remove
        // siblings.
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
    }
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    const Color3B parentColor =
        parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::white();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Works per channel like opacity, with white as the neutral parent: 200 under 128 gives 100.
    displayedColor_ = Color3B(static_cast<uint8_t>(realColor_.r * parentColor.r / 255),
                              static_cast<uint8_t>(realColor_.g * parentColor.g / 255),
                              static_cast<uint8_t>(realColor_.b * parentColor.b / 255));
    onDisplayedChanged();
    if (cascadeColor_) {
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    // Switching off passes the neutral value, so children return to their own opacity. Under a
    // displayed 128, a child of 200 shows 100 while cascading and 200 afterwards.
    const uint8_t passOn = enabled ? displayedOpacity_ : 255;
    for (Node* child : children_) child->updateDisplayedOpacity(passOn);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    const Color3B passOn = enabled ? displayedColor_ : Color3B::white();
    for (Node* child : children_) child->updateDisplayedColor(passOn);
}

void Node::setProgramState(ProgramState* state) {
    programState_ = state;
}

// ---- life cycle ----

void Node::onEnter() {
    running_ = true;
    // A node that joins a subtree on its way out is held with it.
    leaving_ = parent_ && parent_->leaving_;
    // Must follow both flags, since isEffectivelyPaused reads them. This node's actions and timers
    // are settled before its children enter.
    syncPauseState();
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (auto& child : snapshot) {
        // If a sibling's handler removed this child and added it again, addChild has already
        // entered it; the running_ check prevents a second onEnter.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (auto& child : snapshot) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (auto& child : snapshot) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    running_ = false;
    // Ending the hold lets nothing run again: running_ is already false, so the sync still pauses
    // this node.
    leaving_ = false;
    syncPauseState();
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (auto& child : snapshot) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

// Stops work throughout the subtree but detaches nothing and leaves the running and pause flags
// alone.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (auto& child : snapshot) child->cleanup();
}

void Node::holdUntilExit() {
    // Kept apart from paused_, so a resume() during the hold does not restart the node. Nodes that
    // join later copy the flag in onEnter.
    leaving_ = true;
    syncPauseState();
    std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (auto& child : snapshot) {
        if (child->parent_ == this) child->holdUntilExit();
    }
}

void Node::syncPauseState() {
    Director* director = Director::getInstance();
    // Pausing has several overlapping reasons, so each change re-evaluates them all here instead
    // of resuming directly.
    if (isEffectivelyPaused()) {
        director->getActionManager()->pauseTarget(this);
        director->getScheduler()->pauseTarget(this);
    } else {
        director->getActionManager()->resumeTarget(this);
        director->getScheduler()->resumeTarget(this);
    }
}

void Node::pause() {
    paused_ = true;
    syncPauseState();
}

void Node::resume() {
    // Clears only the explicit pause; a node that is outside the running scene or leaving stays
    // held.
    paused_ = false;
    syncPauseState();
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node: runAction was given no action");
        return nullptr;
    }
    // The action is registered already paused if the node may not run yet; the sync in onEnter
    // then resumes it.
    Director::getInstance()->getActionManager()->addAction(action, this, isEffectivelyPaused());
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    // No target is passed, so nothing here checks that the action belongs to this node.
    Director::getInstance()->getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}
size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTargetByTag(this, tag);
}

// ---- scheduling ----

void Node::scheduleUpdate() {
    // The lambda holds a plain pointer. Passing the node as target lets the destructor unregister
    // it before that pointer goes stale.
    Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this,
                                                            isEffectivelyPaused());
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::schedule(SchedulerCallback callback, const std::string& key) {
    schedule(std::move(callback), 0.f, key);
}

void Node::schedule(SchedulerCallback callback, float interval, const std::string& key) {
    // The shorter overloads end in the full one, with unlimited repeats, no delay and, if not
    // given, an interval of 0.
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.f, key);
}

void Node::schedule(SchedulerCallback callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    TimerOptions options;
    options.interval = interval;
    options.repeat = repeat;
    options.delay = delay;
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, key, options,
                                                      isEffectivelyPaused());
}

void Node::scheduleOnce(SchedulerCallback callback, float delay, const std::string& key) {
    // Passes the pause state of this moment; later changes reach the scheduler through
    // syncPauseState.
    Director::getInstance()->getScheduler()->scheduleOnce(std::move(callback), this, delay, key,
                                                          isEffectivelyPaused());
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

}  // namespace engine
