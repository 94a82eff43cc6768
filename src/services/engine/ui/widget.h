#pragma once
// The base of every widget: a node that can take touches and report them.
//
// Touches: a touch-enabled widget has its own engine listener at scene-graph priority (the widget drawn
// on top is asked first) that survives EventDispatcher::removeAllEventListeners. A touch begins on the
// widget when the widget and all its ancestors are visible, the widget and its ancestor widgets are
// enabled, the point lies inside the widget's content rectangle (tested in its own space, so scale,
// rotation and scrolling count) and inside every clipping ancestor. Opacity plays no part: a widget at
// opacity 0 still takes touches. A claimed touch is swallowed by default, so nothing below hears it.
//
// Events: BEGAN when the touch is claimed; MOVED for every move; ENDED when it is released inside the
// widget (then the click callback runs too); CANCELED when it is released outside, cancelled by the
// system, or taken over by a scrolling parent (a list or page view that starts to scroll). A callback
// may remove or free the widget: it stays alive until the callback returns.
//
// Appearance: widgets pass opacity and colour on to their children (cascading is on by default).
// Default anchor: the centre (Layout and its kinds use the lower-left corner).

#include <functional>

#include "services/engine/event/event_listener.h"
#include "services/engine/scene/node.h"

namespace engine {

class Touch;

class Widget : public Node {
  public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    // Where a picture comes from: a picture file, or a frame of the loaded sprite sheets.
    enum class TextureResType { LOCAL, PLIST };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    ~Widget() override;
    const char* getTypeName() const override { return "Widget"; }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Whether a claimed touch is hidden from the listeners below (default true).
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }

    // A disabled widget takes no touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // A widget that is not bright shows its disabled look but still takes touches.
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    // The pressed look, on while a touch is held inside the widget.
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    // Whether a world point lies inside the widget's content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether every clipping ancestor shows the world point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    // With true (the default, panels excepted) the widget sizes itself to its content (picture, text)
    // and setContentSize only records a size for later; with false it takes the size given with
    // setContentSize and fits its content to it.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreContentSize_; }
    void setContentSize(const Size& size) override;
    // The size last given with setContentSize.
    const Size& getCustomSize() const { return customSize_; }
    // The natural size of what the widget shows (a plain widget: its custom size).
    virtual Size getVirtualRendererSize() const { return customSize_; }

    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

    // The nearest ancestor that is a widget, or nothing.
    Widget* getWidgetParent() const;

    // Takes the touch away from this widget: it loses its pressed look, reports CANCELED once and hears
    // nothing more of that touch (scrolling parents call it when a drag turns into a scroll).
    void cancelTouch();

    void onEnter() override;

  protected:
    Widget();
    bool init() override;

    // Hooks for the look of each state.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // A descendant widget's touch, passed up before the descendant reacts; scrolling containers use it
    // to take over drags. The default passes it on to the next widget up.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    // What a touch that this widget claimed does; subclasses extend these.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    // Reports an event to the widget's callbacks (ENDED also runs the click callback).
    void reportTouchEvent(TouchEventType event);
    // A claimed touch released inside the widget; reports ENDED.
    virtual void releaseUpEvent() { reportTouchEvent(TouchEventType::ENDED); }
    void propagateTouchEvent(TouchEventType event, Touch* touch);
    bool isAncestorsEnabled() const;
    // Shows the look of the current state.
    void refreshPressState();
    // Takes the renderer's size again when the widget follows its content (after a picture or text
    // change), then lets the subclass place its parts.
    void updateSizeFromRenderer();
    // Called after the content size changed, to place the widget's own parts.
    virtual void onSizeChanged() {}

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    void registerListener();

    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool ignoreContentSize_ = true;
    Size customSize_;
    // The claimed touch has not been cancelled or taken over yet.
    bool touchLive_ = false;
    Vec2 touchBeganPosition_;
    Vec2 touchMovePosition_;
    Vec2 touchEndPosition_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace engine
