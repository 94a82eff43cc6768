#pragma once
// A group of MenuItems (its children) that takes taps: a touch that goes down on an enabled, visible
// item selects it; moving onto another item selects that one instead; releasing activates the selected
// item. Touches that miss every item pass on to the listeners below; the others are swallowed.
//
// The menu itself is an empty node at its position (anchor and size zero); items are placed around its
// origin, e.g. by alignItemsVertically. Its touch listener is the engine's own, so it survives
// EventDispatcher::removeAllEventListeners.

#include <vector>

#include "services/engine/event/event_listener.h"
#include "services/engine/ui/menu_item.h"

namespace engine {

class Touch;

class Menu : public Node {
  public:
    static constexpr float kDefaultPadding = 5.f;

    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;
    const char* getTypeName() const override { return "Menu"; }

    void addItem(MenuItem* item) { addChild(item); }
    // The items among the children, in drawing order.
    std::vector<MenuItem*> getItems() const;

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Stacks the items top to bottom, centred on the menu's origin, `padding` points between the boxes
    // of neighbours (the boxes' scaled heights count).
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    // The same from left to right.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

    void onEnter() override;

  protected:
    Menu() = default;
    bool init() override;
    bool init(const std::vector<MenuItem*>& items);

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    void registerListener();
    MenuItem* itemForTouch(const Touch* touch) const;
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

    bool enabled_ = true;
    RefPtr<MenuItem> selectedItem_;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace engine
