#pragma once
// The widgets a scroll view keeps in its inner container, in order: ListView's items and PageView's
// pages.
//
// A widget is in the sequence at most once. The sequence holds a reference to each widget; inserting
// adds the widget to the container, removing takes it off its parent. Refusals (no widget, a widget
// already there, an index out of range) are logged in the owner's words and change nothing.

#include <cstddef>
#include <vector>

#include "services/engine/core/ref.h"
#include "services/engine/ui/widget.h"

namespace engine {

class ContainerItems {
  public:
    // How the owner names itself and its widgets in log lines, e.g. {"ListView", "item", "list",
    // "insert"} gives "ListView: no item to insert".
    struct Words {
        const char* owner;
        const char* item;
        const char* holder;
        const char* adding;
    };
    using const_iterator = std::vector<RefPtr<Widget>>::const_iterator;

    explicit ContainerItems(const Words& words) : words_(words) {}

    // Inserts before `index` (an index past the end appends) and adds the widget to `container`.
    bool insert(Widget* item, size_t index, Node* container);
    bool removeAt(size_t index);
    void removeAll();

    // Nothing for an index out of range.
    Widget* at(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
    std::vector<Widget*> list() const;
    // The widget's index, or -1 when it is not in the sequence.
    long indexOf(const Widget* item) const;
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

  private:
    Words words_;
    std::vector<RefPtr<Widget>> items_;
};

}  // namespace engine
