/*
 * Turns touches into selections on a menu's child items and lines those items up around the menu's
 * origin. The listener passes a touch down to onTouchBegan(), which hit-tests the children and
 * keeps the item found in selectedItem_; moves shift that choice, and release or cancel clears it.
 * The item's held look follows through selected() and unselected(), so the two have to change
 * together. The listener is attached at init and again in onEnter() when it is no longer
 * registered.
 */
#include "services/engine/ui/menu.h"

#include <cmath>

#include "services/engine/event/touch.h"
#include "services/engine/ui/internal_touch_listener.h"

namespace engine {

Menu* Menu::create() {
    return createWithInit<Menu>();
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createWithInit<Menu>(items);
}

Menu::~Menu() {
    // The listener's callbacks hold a plain pointer to this menu, so it has to go before the menu
    // does.
    detachInternalTouchListener(listener_);
}

bool Menu::init() {
    return init({});
}

bool Menu::init(const std::vector<MenuItem*>& items) {
    for (MenuItem* item : items) addChild(item);
    registerListener();
    return true;
}

void Menu::registerListener() {
    // Dropping the old listener first keeps a repeated call from leaving two that both answer the
    // same touch.
    detachInternalTouchListener(listener_);
    listener_ = attachInternalTouchListener(
        this,
        {[this](Touch* touch) { return onTouchBegan(touch); }, [this](Touch* touch) { onTouchMoved(touch); },
         [this](Touch* touch) { onTouchEnded(touch); }, [this](Touch* touch) { onTouchCancelled(touch); }},
        true);
}

// Removal with clean-up drops the listener with the node's others; a menu added again gets a new one.
void Menu::onEnter() {
    Node::onEnter();
    if (!listener_ || !listener_->isRegistered()) registerListener();
}

std::vector<MenuItem*> Menu::getItems() const {
    std::vector<MenuItem*> items;
    for (Node* child : getChildren()) {
        // Children of other types are skipped: they take no taps and do not count in the
        // alignment.
        if (auto* item = dynamic_cast<MenuItem*>(child)) items.push_back(item);
    }
    return items;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    // A touch in progress loses its item here, so its release finds nothing to activate.
    if (!enabled && selectedItem_) {
        selectedItem_->unselected();
        selectedItem_.reset();
    }
}

// ---- alignment ----

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const std::vector<MenuItem*> items = getItems();
    float total = 0.f;
    for (MenuItem* item : items) total += item->getContentSize().height * std::fabs(item->getScaleY());
    // size() is unsigned, so without the guard an empty menu would wrap size() - 1 to a huge
    // number.
    if (!items.empty()) total += padding * static_cast<float>(items.size() - 1);
    float top = total * 0.5f;
    // Heights 20 and 40 with padding 10 total 70: top starts at 35, the first item is centred at
    // 25, top drops to 5 and the second is centred at -15. The centres rely on the items' default
    // middle anchor.
    for (MenuItem* item : items) {
        const float height = item->getContentSize().height * std::fabs(item->getScaleY());
        item->setPosition(0.f, top - height * 0.5f);
        top -= height + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const std::vector<MenuItem*> items = getItems();
    float total = 0.f;
    for (MenuItem* item : items) total += item->getContentSize().width * std::fabs(item->getScaleX());
    if (!items.empty()) total += padding * static_cast<float>(items.size() - 1);
    // Widths 30 and 50 with padding 10 total 90, so left starts at -45 and the centres fall at -30
    // and 20.
    float left = -total * 0.5f;
    for (MenuItem* item : items) {
        const float width = item->getContentSize().width * std::fabs(item->getScaleX());
        item->setPosition(left + width * 0.5f, 0.f);
        left += width + padding;
    }
}

// ---- touches ----

// The top-most enabled, visible item under the touch.
MenuItem* Menu::itemForTouch(const Touch* touch) const {
    // Items' bounding boxes are in their parent's space, which is the menu's, so the touch is
    // converted to it.
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const std::vector<MenuItem*> items = getItems();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        MenuItem* item = *it;
        if (item->isVisible() && item->isEnabled() && item->getBoundingBox().containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (!enabled_ || !isVisibleInHierarchy()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    MenuItem* item = enabled_ ? itemForTouch(touch) : nullptr;
    // Moves within one item stop here, so selected() runs once per entry; off every item, item is
    // null and the old one is let go.
    if (item == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    (void)touch;
    // The local reference holds the item through activate(), whose callback may remove the item or
    // its menu; nothing after it touches the menu's members.
    RefPtr<MenuItem> item = std::move(selectedItem_);
    if (!item) return;
    item->unselected();
    item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    (void)touch;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_.reset();
}

}  // namespace engine
