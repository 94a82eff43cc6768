#pragma once
// A clipping panel whose inner container the finger drags along one axis: the base of ListView and
// PageView.
//
// The inner container is at least as large as the view; its children scroll with it. Dragging moves it
// with the finger, clamped so it never leaves a gap at either end (no bounce, no inertia). A touch that
// starts on a child widget still scrolls the view: once the finger has moved more than
// kScrollStartDistance points from where it went down, the drag becomes a scroll, the child's touch is
// cancelled (it reports CANCELED and no ENDED) and the content follows the finger from the first point.
//
// Programmatic scrolls (scrollTo...) move the container over the given time, stepped by the frame
// loop's per-frame update; jumps (jumpTo...) move it at once. A new touch stops a scroll in progress.
//
// Children meant to scroll go into getInnerContainer(); ListView and PageView place their items there.

#include "services/engine/ui/layout.h"

namespace engine {

class ScrollView : public Layout {
  public:
    enum class Direction { VERTICAL, HORIZONTAL };
    static constexpr float kScrollStartDistance = 10.f;

    static ScrollView* create();
    const char* getTypeName() const override { return "ScrollView"; }

    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }

    Layout* getInnerContainer() const { return container_.get(); }
    // Grown to at least the view's size; the content keeps its distance from the top.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return container_->getContentSize(); }
    // Clamped to the scrollable range.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const { return container_->getPosition(); }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // Scrolls over `timeInSec`; `attenuated` eases out instead of moving at a steady speed.
    void scrollToTop(float timeInSec, bool attenuated);
    void scrollToBottom(float timeInSec, bool attenuated);
    void scrollToLeft(float timeInSec, bool attenuated);
    void scrollToRight(float timeInSec, bool attenuated);
    bool isAutoScrolling() const { return autoScrolling_; }
    // Whether the current touch has turned into a scroll.
    bool isDragging() const { return dragging_; }

    void setContentSize(const Size& size) override;
    void update(float dt) override;

  protected:
    ScrollView() = default;
    bool init() override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    // Called when a touch on the view (or on one of its children) is released; `dragged` tells whether
    // it had turned into a scroll, `totalMove` is the finger's travel from where it went down.
    virtual void onTouchReleased(bool dragged, const Vec2& totalMove);
    // The container position range: lowest and highest x and y it may take.
    Vec2 minContainerPosition() const;
    Vec2 clampContainerPosition(const Vec2& position) const;
    void startAutoScroll(const Vec2& target, float timeInSec, bool attenuated);
    void stopAutoScroll();

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    void handlePress(Touch* touch);
    void handleMove(Touch* touch, Widget* sender);
    void handleRelease(Touch* touch);

    Direction direction_ = Direction::VERTICAL;
    RefPtr<Layout> container_;
    bool pressed_ = false;
    bool dragging_ = false;
    Vec2 pressPoint_;
    Vec2 lastDragPoint_;

    bool autoScrolling_ = false;
    bool autoScrollAttenuated_ = false;
    Vec2 autoScrollFrom_;
    Vec2 autoScrollTo_;
    float autoScrollElapsed_ = 0.f;
    float autoScrollDuration_ = 0.f;
};

}  // namespace engine
