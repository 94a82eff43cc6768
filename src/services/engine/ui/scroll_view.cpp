/*
 * Moves an inner container behind a clipped view, driven by touches, jumps or timed scrolls.
 * Touches on the view itself come through the onTouch methods and those on a child through
 * interceptTouchEvent(); both feed handlePress(), handleMove() and handleRelease(), which ends in
 * the onTouchReleased() hook for subclasses. Container moves go through
 * setInnerContainerPosition() and its clamp. A timed scroll is stepped by update() and stopped by
 * a press, a jump or a newer scroll, so that two sources do not set the position in turn.
 */
#include "services/engine/ui/scroll_view.h"

#include <algorithm>

#include "services/engine/event/touch.h"

namespace engine {

ScrollView* ScrollView::create() {
    return createWithInit<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    container_ = Layout::create();
    if (!container_) return false;
    addChild(container_);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setDirection(Direction direction) {
    direction_ = direction;
    setInnerContainerPosition(getInnerContainerPosition());
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // The container is missing until init() has created it. Giving it its own size again grows it
    // if the view is now larger and clamps its position to the new range.
    if (container_) setInnerContainerSize(container_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    const Size grown(std::max(size.width, view.width), std::max(size.height, view.height));
    const Vec2 old = container_->getPosition();
    // Keeps the top edge in place, as y grows upwards: at y = -100 and 300 high the top is at 200,
    // so growing to 500 moves y to -300.
    const float top = old.y + container_->getContentSize().height;
    container_->setContentSize(grown);
    setInnerContainerPosition(Vec2(old.x, top - grown.height));
}

Vec2 ScrollView::minContainerPosition() const {
    const Size& view = getContentSize();
    const Size& inner = container_->getContentSize();
    // A view 200 high over a container 500 high gives -300 as the lowest y. The cap at 0 keeps the
    // low bound from passing the high bound of 0 that the clamp uses.
    return Vec2(std::min(0.f, view.width - inner.width), std::min(0.f, view.height - inner.height));
}

Vec2 ScrollView::clampContainerPosition(const Vec2& position) const {
    const Vec2 low = minContainerPosition();
    return Vec2(std::clamp(position.x, low.x, 0.f), std::clamp(position.y, low.y, 0.f));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    container_->setPosition(clampContainerPosition(position));
}

// ---- jumps and timed scrolls ----

void ScrollView::jumpToTop() {
    stopAutoScroll();
    // At the lowest y the container's top edge meets the view's top; at y = 0 the bottom edges
    // meet.
    setInnerContainerPosition(Vec2(getInnerContainerPosition().x, minContainerPosition().y));
}

void ScrollView::jumpToBottom() {
    stopAutoScroll();
    setInnerContainerPosition(Vec2(getInnerContainerPosition().x, 0.f));
}

void ScrollView::jumpToLeft() {
    stopAutoScroll();
    setInnerContainerPosition(Vec2(0.f, getInnerContainerPosition().y));
}

void ScrollView::jumpToRight() {
    stopAutoScroll();
    setInnerContainerPosition(Vec2(minContainerPosition().x, getInnerContainerPosition().y));
}

void ScrollView::scrollToTop(float timeInSec, bool attenuated) {
    startAutoScroll(Vec2(getInnerContainerPosition().x, minContainerPosition().y), timeInSec, attenuated);
}

void ScrollView::scrollToBottom(float timeInSec, bool attenuated) {
    startAutoScroll(Vec2(getInnerContainerPosition().x, 0.f), timeInSec, attenuated);
}

void ScrollView::scrollToLeft(float timeInSec, bool attenuated) {
    startAutoScroll(Vec2(0.f, getInnerContainerPosition().y), timeInSec, attenuated);
}

void ScrollView::scrollToRight(float timeInSec, bool attenuated) {
    startAutoScroll(Vec2(minContainerPosition().x, getInnerContainerPosition().y), timeInSec, attenuated);
}

void ScrollView::startAutoScroll(const Vec2& target, float timeInSec, bool attenuated) {
    stopAutoScroll();
    // Clamped before the start, or the container would reach its limit early and stand still while
    // the scroll kept running.
    const Vec2 to = clampContainerPosition(target);
    // Zero, negative and NaN times become a jump, which also keeps update() from dividing by zero.
    if (!(timeInSec > 0.f)) {
        setInnerContainerPosition(to);
        return;
    }
    autoScrolling_ = true;
    autoScrollAttenuated_ = attenuated;
    autoScrollFrom_ = getInnerContainerPosition();
    autoScrollTo_ = to;
    autoScrollElapsed_ = 0.f;
    autoScrollDuration_ = timeInSec;
    scheduleUpdate();
}

void ScrollView::stopAutoScroll() {
    // Only a running scroll has scheduled the update, so otherwise there is nothing to undo.
    if (!autoScrolling_) return;
    autoScrolling_ = false;
    unscheduleUpdate();
}

void ScrollView::update(float dt) {
    if (!autoScrolling_) return;
    autoScrollElapsed_ += dt;
    // The cap makes a long last frame land on the target instead of beyond it.
    const float t = std::min(1.f, autoScrollElapsed_ / autoScrollDuration_);
    // Cubic ease-out: at t = 0.5 it gives 1 - 0.125 = 0.875, so the scroll starts fast and settles
    // slowly.
    const float eased = autoScrollAttenuated_ ? 1.f - (1.f - t) * (1.f - t) * (1.f - t) : t;
    setInnerContainerPosition(autoScrollFrom_ + (autoScrollTo_ - autoScrollFrom_) * eased);
    if (t >= 1.f) stopAutoScroll();
}

// ---- dragging ----

void ScrollView::handlePress(Touch* touch) {
    stopAutoScroll();
    pressed_ = true;
    dragging_ = false;
    pressPoint_ = touch->getLocation();
    lastDragPoint_ = pressPoint_;
}

// Past the start distance the drag takes the touch from the child it began on; from then on the
// container follows every move of the finger, counted from where it went down.
void ScrollView::handleMove(Touch* touch, Widget* sender) {
    if (!pressed_) return;
    const Vec2& point = touch->getLocation();
    if (!dragging_) {
        if (point.distance(pressPoint_) <= kScrollStartDistance) return;
        dragging_ = true;
        // For a touch that began on the view itself the sender is this view, whose own touch must
        // go on.
        if (sender && sender != this) sender->cancelTouch();
    }
    // When the drag starts, lastDragPoint_ is still the press point, so a finger that has gone 12
    // points along the axis moves the container by 12 at once.
    Vec2 delta = convertToNodeSpace(point) - convertToNodeSpace(lastDragPoint_);
    // Advances even while the clamp holds the container at an end, so the content moves as soon as
    // the finger turns back.
    lastDragPoint_ = point;
    if (direction_ == Direction::VERTICAL) {
        delta.x = 0.f;
    } else {
        delta.y = 0.f;
    }
    setInnerContainerPosition(getInnerContainerPosition() + delta);
}

void ScrollView::handleRelease(Touch* touch) {
    if (!pressed_) return;
    pressed_ = false;
    // The state is copied and cleared before the hook runs, so the hook finds the view no longer
    // pressed or dragging.
    const bool dragged = dragging_;
    dragging_ = false;
    // This is the finger's travel on both axes, not the container's: neither the scroll direction
    // nor the clamp cuts it down.
    onTouchReleased(dragged, convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(pressPoint_));
}

void ScrollView::onTouchReleased(bool dragged, const Vec2& totalMove) {
    (void)dragged;
    (void)totalMove;
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // A touch the base class refuses must not start a drag.
    if (!Layout::onTouchBegan(touch)) return false;
    handlePress(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    Layout::onTouchMoved(touch);
    handleMove(touch, this);
}

void ScrollView::onTouchEnded(Touch* touch) {
    Layout::onTouchEnded(touch);
    handleRelease(touch);
}

void ScrollView::onTouchCancelled(Touch* touch) {
    Layout::onTouchCancelled(touch);
    // A cancelled touch ends like a release: the press state is cleared and the hook still runs,
    // so a page view can settle on a page.
    handleRelease(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // Release hooks may remove the view while the child's handler is still running.
    RefPtr<ScrollView> keep(this);
    switch (event) {
        case TouchEventType::BEGAN:
            handlePress(touch);
            break;
        case TouchEventType::MOVED:
            handleMove(touch, sender);
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            handleRelease(touch);
            break;
    }
}

}  // namespace engine
