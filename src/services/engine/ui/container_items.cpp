/*
 * Keeps an ordered list of widgets in step with their place in a container node. Checks come
 * first, so a refused call leaves both untouched.
 */
#include "services/engine/ui/container_items.h"

#include <algorithm>

#include "services/engine/core/log.h"

namespace engine {

bool ContainerItems::insert(Widget* item, size_t index, Node* container) {
    if (!item) {
        log("%s: no %s to %s", words_.owner, words_.item, words_.adding);
        return false;
    }
    if (indexOf(item) >= 0) {
        log("%s: the %s is already in the %s; create another one", words_.owner, words_.item, words_.holder);
        return false;
    }
    // Clamping turns a large index into an append: with 3 items, index 10 becomes 3. The container
    // is used unchecked and must not be null.
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), RefPtr<Widget>(item));
    container->addChild(item);
    return true;
}

bool ContainerItems::removeAt(size_t index) {
    if (index >= items_.size()) {
        log("%s: no %s at index %zu (the %s has %zu)", words_.owner, words_.item, index, words_.holder,
            items_.size());
        return false;
    }
    // This extra reference keeps the widget alive between leaving the sequence and leaving its
    // parent.
    RefPtr<Widget> item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    item->removeFromParent();
    return true;
}

// The sequence is emptied first so that removal hooks see it as it ends up.
void ContainerItems::removeAll() {
    std::vector<RefPtr<Widget>> removed;
    removed.swap(items_);
    // The references are dropped only when the local vector goes away, after the whole loop.
    for (auto& item : removed) item->removeFromParent();
}

// The pointers carry no reference, so they are good only while something else holds the widgets.
std::vector<Widget*> ContainerItems::list() const {
    std::vector<Widget*> items;
    items.reserve(items_.size());
    for (const auto& item : items_) items.push_back(item.get());
    return items;
}

long ContainerItems::indexOf(const Widget* item) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == item) return static_cast<long>(i);
    }
    return -1;
}

}  // namespace engine
