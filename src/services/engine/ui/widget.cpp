/*
 * Turns the touches of one listener into widget events, press looks and notices to the widgets
 * above. Each touch phase goes first up the chain of widget parents through propagateTouchEvent,
 * and then to this widget's own callbacks. The flag touchLive_ ties the phases together:
 * onTouchBegan sets it, and a release, a cancel or disabling the widget clears it, after which the
 * widget reports nothing more of that touch. Size changes run through updateSizeFromRenderer,
 * which picks the size and then lets the subclass place its parts.
 */
#include "services/engine/ui/widget.h"

#include "services/engine/event/touch.h"
#include "services/engine/ui/internal_touch_listener.h"

namespace engine {

Widget::Widget() = default;

Widget::~Widget() {
    // The listener's lambdas hold a bare pointer to this widget, so the listener must not outlive
    // it.
    detachInternalTouchListener(listener_);
}

Widget* Widget::create() {
    return createWithInit<Widget>();
}

bool Widget::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// ---- touch listener ----

void Widget::registerListener() {
    // The old listener goes first, so that the widget never answers one touch through two of them.
    detachInternalTouchListener(listener_);
    listener_ = attachInternalTouchListener(
        this,
        {[this](Touch* touch) { return onTouchBegan(touch); }, [this](Touch* touch) { onTouchMoved(touch); },
         [this](Touch* touch) { onTouchEnded(touch); }, [this](Touch* touch) { onTouchCancelled(touch); }},
        swallowTouches_);
}

void Widget::setTouchEnabled(bool enabled) {
    // Enabling again is a no-op only while the listener is still registered; otherwise the call
    // goes on and attaches a new one.
    if (enabled == touchEnabled_ && (!enabled || (listener_ && listener_->isRegistered()))) return;
    touchEnabled_ = enabled;
    if (enabled) {
        registerListener();
        return;
    }
    detachInternalTouchListener(listener_);
    touchLive_ = false;
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

// Removal with clean-up drops the listener with the node's others; a widget added again gets a new one.
void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_ && (!listener_ || !listener_->isRegistered())) registerListener();
}

// ---- state ----

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Drops a touch in progress: its later moves and release are still passed to the parents, but
    // this widget no longer reports them.
    if (!enabled) touchLive_ = false;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    refreshPressState();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    refreshPressState();
}

void Widget::refreshPressState() {
    // The disabled look wins over the pressed one, so highlighting a widget that is not bright
    // changes only the stored flag.
    if (!bright_ || !enabled_) {
        onPressStateChangedToDisabled();
    } else if (highlighted_) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreContentSize_ = ignore;
    updateSizeFromRenderer();
}

void Widget::setContentSize(const Size& size) {
    customSize_ = size;
    updateSizeFromRenderer();
}

void Widget::updateSizeFromRenderer() {
    // The base version is named on purpose: the widget's own setContentSize would overwrite
    // customSize_ and call back into this method without end.
    Node::setContentSize(ignoreContentSize_ ? getVirtualRendererSize() : customSize_);
    // Runs even if the size came out the same, since a new picture or text may still need placing.
    onSizeChanged();
}

// ---- hit testing ----

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0.f, 0.f, size.width, size.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (const Node* node = getParent(); node; node = node->getParent()) {
        Rect clip;
        // The clip is compared with the world point directly; ancestors that report no clipping
        // rectangle are passed over.
        if (node->getClippingRect(clip) && !clip.containsPoint(worldPoint)) return false;
    }
    return true;
}

Widget* Widget::getWidgetParent() const {
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) return widget;
    }
    return nullptr;
}

bool Widget::isAncestorsEnabled() const {
    for (const Widget* widget = getWidgetParent(); widget; widget = widget->getWidgetParent()) {
        if (!widget->isEnabled()) return false;
    }
    return true;
}

// ---- touch handling ----

void Widget::reportTouchEvent(TouchEventType event) {
    if (touchCallback_) {
        // A copy is called because the callback may install another one, which would destroy the
        // function while it runs.
        auto callback = touchCallback_;
        callback(this, event);
    }
    if (event == TouchEventType::ENDED && clickCallback_) {
        auto callback = clickCallback_;
        callback(this);
    }
}

void Widget::propagateTouchEvent(TouchEventType event, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, this, touch);
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // The sender stays the widget that was touched, however many levels the event climbs.
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

bool Widget::onTouchBegan(Touch* touch) {
    // Reset before the checks, so a refused touch cannot leave the state of an earlier one behind.
    touchLive_ = false;
    if (!isVisibleInHierarchy() || !enabled_ || !isAncestorsEnabled()) return false;
    const Vec2& point = touch->getLocation();
    if (!hitTest(point) || !isClippingParentContainsPoint(point)) return false;
    touchBeganPosition_ = point;
    touchLive_ = true;
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, touch);
    // A parent may have called cancelTouch during the propagation; CANCELED has then been reported
    // already and BEGAN is left out. The touch stays claimed either way, so its later phases still
    // reach the parents.
    if (touchLive_) reportTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    touchMovePosition_ = touch->getLocation();
    if (touchLive_) setHighlighted(hitTest(touchMovePosition_));
    // Passed up even when the touch is no longer live, so a container that took over the drag
    // keeps receiving its moves.
    propagateTouchEvent(TouchEventType::MOVED, touch);
    if (touchLive_) reportTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch) {
    touchEndPosition_ = touch->getLocation();
    propagateTouchEvent(TouchEventType::ENDED, touch);
    if (!touchLive_) return;
    // Cleared before any callback runs, so a cancelTouch from inside one returns early and the
    // touch does not end twice.
    touchLive_ = false;
    const bool inside =
        enabled_ && hitTest(touchEndPosition_) && isClippingParentContainsPoint(touchEndPosition_);
    setHighlighted(false);
    if (inside) {
        releaseUpEvent();
    } else {
        reportTouchEvent(TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch* touch) {
    propagateTouchEvent(TouchEventType::CANCELED, touch);
    cancelTouch();
}

void Widget::cancelTouch() {
    // Makes repeated calls harmless: when a parent cancels during onTouchCancelled's propagation,
    // the call that follows there reports nothing more.
    if (!touchLive_) return;
    touchLive_ = false;
    setHighlighted(false);
    reportTouchEvent(TouchEventType::CANCELED);
}

}  // namespace engine
