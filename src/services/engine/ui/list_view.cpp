/*
 * Stacks widgets from the top of a scroll view's inner container. Each successful change to the
 * items, margin, gravity or list size runs doLayout(), which recomputes every position from
 * scratch.
 */
#include "services/engine/ui/list_view.h"

#include <cmath>

#include "services/engine/core/log.h"

namespace engine {

namespace {

// Absolute scales let a mirrored item, with a negative scale, still take up positive space.
Size scaledSize(const Node* node) {
    const Size& size = node->getContentSize();
    return Size(size.width * std::fabs(node->getScaleX()), size.height * std::fabs(node->getScaleY()));
}

}  // namespace

ListView* ListView::create() {
    return createWithInit<ListView>();
}

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    doLayout();
}

void ListView::setItemsMargin(float margin) {
    // Written this way round so that NaN is refused too.
    if (!(margin >= 0.f)) {
        log("ListView: items margin %f refused; use 0 or more", margin);
        return;
    }
    itemsMargin_ = margin;
    doLayout();
}

void ListView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    doLayout();
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(Widget* item, size_t index) {
    if (items_.insert(item, index, getInnerContainer())) doLayout();
}

void ListView::removeItem(size_t index) {
    if (items_.removeAt(index)) doLayout();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    items_.removeAll();
    doLayout();
}

// Stacks the items from the top: the container first takes the items' total height, then each item's
// box is placed below the previous one.
void ListView::doLayout() {
    float total = 0.f;
    for (const auto& item : items_) total += scaledSize(item.get()).height;
    // The check for an empty list keeps size() - 1 from wrapping around to a huge margin.
    if (!items_.empty()) total += itemsMargin_ * static_cast<float>(items_.size() - 1);
    setInnerContainerSize(Size(getContentSize().width, total));

    // Read back because the container may be taller than asked. Two items of 40 with margin 10
    // need 90; in a view of 200, top starts at 200 and the boxes span 160 to 200 and 110 to 150.
    const Size& inner = getInnerContainerSize();
    float top = inner.height;
    for (const auto& item : items_) {
        const Size size = scaledSize(item.get());
        const float left = gravity_ == Gravity::LEFT    ? 0.f
                           : gravity_ == Gravity::RIGHT ? inner.width - size.width
                                                        : (inner.width - size.width) * 0.5f;
        // A position places the anchor point, not the corner: anchor 0.5 in the box from 160 to
        // 200 gives y 180.
        const Vec2& anchor = item->getAnchorPoint();
        item->setPosition(left + anchor.x * size.width, top - size.height + anchor.y * size.height);
        top -= size.height + itemsMargin_;
    }
}

}  // namespace engine
