#pragma once
// A vertical list: items stacked from the top of a scroll view, a margin apart.
//
// The items are laid out again whenever the list changes (append, insert, remove) and on refreshView
// or doLayout, which callers use after changing an item's size. An item takes its scaled content size;
// gravity places it across the list (left, right or centred). The inner container is exactly as tall as
// the items (at least the view); when the items are shorter than the view they sit at its top.
// Taps on items survive scrolling: see ScrollView.

#include <vector>

#include "services/engine/ui/container_items.h"
#include "services/engine/ui/scroll_view.h"

namespace engine {

class ListView : public ScrollView {
  public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL };

    static ListView* create();
    const char* getTypeName() const override { return "ListView"; }

    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }
    // Space between two items; a negative margin keeps the old one.
    void setItemsMargin(float margin);
    float getItemsMargin() const { return itemsMargin_; }

    void pushBackCustomItem(Widget* item);
    // Inserts before `index`; an index past the end appends.
    void insertCustomItem(Widget* item, size_t index);
    // An index out of range is logged and ignored.
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(size_t index) const { return items_.at(index); }
    std::vector<Widget*> getItems() const { return items_.list(); }
    size_t getItemCount() const { return items_.size(); }
    // The item's index, or -1 when it is not in the list.
    long getIndex(const Widget* item) const { return items_.indexOf(item); }

    void doLayout();
    void refreshView() { doLayout(); }

    void setContentSize(const Size& size) override;

  protected:
    ListView() = default;
    bool init() override;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    ContainerItems items_{{"ListView", "item", "list", "insert"}};
    Gravity gravity_ = Gravity::CENTER_HORIZONTAL;
    float itemsMargin_ = 0.f;
};

}  // namespace engine
