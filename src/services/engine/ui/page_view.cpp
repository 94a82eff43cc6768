/*
 * Lays pages side by side in the scroll view's inner container and shows one by shifting that
 * container left. currentPage_ is the state the rest returns to: adding, removing and resizing end
 * in layoutPages(), which puts the container back on that page, while a released touch picks a new
 * index and slides there.
 */
#include "services/engine/ui/page_view.h"

#include <algorithm>

#include "services/engine/core/log.h"

namespace engine {

PageView* PageView::create() {
    return createWithInit<PageView>();
}

bool PageView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::HORIZONTAL);
    return true;
}

void PageView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    layoutPages();
}

void PageView::addPage(Widget* page) {
    insertPage(page, pages_.size());
}

void PageView::insertPage(Widget* page, size_t index) {
    if (!pages_.insert(page, index, getInnerContainer())) return;
    if (currentPage_ < 0) currentPage_ = 0;
    layoutPages();
}

void PageView::removePage(Widget* page) {
    const long index = pages_.indexOf(page);
    if (index >= 0) removePageAtIndex(static_cast<size_t>(index));
}

void PageView::removePageAtIndex(size_t index) {
    if (!pages_.removeAt(index)) return;
    // Keeps the index in range: with page 2 of three current, removing a page leaves two and the
    // index becomes 1; removing the only page gives -1.
    currentPage_ = std::min(currentPage_, static_cast<long>(pages_.size()) - 1);
    layoutPages();
}

void PageView::removeAllPages() {
    pages_.removeAll();
    currentPage_ = -1;
    layoutPages();
}

bool PageView::isValidIndex(long index) const {
    if (index >= 0 && index < static_cast<long>(pages_.size())) return true;
    log("PageView: no page at index %ld (the view has %zu)", index, pages_.size());
    return false;
}

Vec2 PageView::pagePosition(long index) const {
    // In a view 320 wide, page 2 is shown with the container at x = -640.
    return Vec2(-static_cast<float>(index) * getContentSize().width, 0.f);
}

// Each page's box starts at its slot's lower-left corner; the container spans every slot.
void PageView::layoutPages() {
    const Size& view = getContentSize();
    // The size comes before the position, because positions are clamped against the container's
    // current size.
    setInnerContainerSize(Size(view.width * static_cast<float>(pages_.size()), view.height));
    for (size_t i = 0; i < pages_.size(); ++i) {
        Widget* page = pages_.at(i);
        const Size& size = page->getContentSize();
        const Vec2& anchor = page->getAnchorPoint();
        // The anchor's share of the scaled size is added to the slot's edge: page 1 in a view 320
        // wide, itself 200 wide with anchor 0.5 and scale 1, goes to x = 420.
        page->setPosition(view.width * static_cast<float>(i) + anchor.x * size.width * page->getScaleX(),
                          anchor.y * size.height * page->getScaleY());
    }
    if (currentPage_ >= 0) {
        stopAutoScroll();
        setInnerContainerPosition(pagePosition(currentPage_));
    }
}

void PageView::setCurrentPageIndex(long index) {
    if (!isValidIndex(index)) return;
    currentPage_ = index;
    stopAutoScroll();
    setInnerContainerPosition(pagePosition(index));
}

void PageView::scrollToPage(long index) {
    if (!isValidIndex(index)) return;
    currentPage_ = index;
    startAutoScroll(pagePosition(index), kPageTurnTime, true);
}

void PageView::setCustomScrollThreshold(float threshold) {
    // Written as a negation so that NaN is refused too.
    if (!(threshold > 0.f)) {
        log("PageView: scroll threshold %f refused; give a positive distance", threshold);
        return;
    }
    customThreshold_ = threshold;
    useCustomThreshold_ = true;
}

void PageView::onTouchReleased(bool dragged, const Vec2& totalMove) {
    // With no pages the clamp below would have an upper bound of -1 under its lower bound of 0,
    // which std::clamp does not allow.
    if (pages_.empty()) return;
    const float threshold = useCustomThreshold_ ? customThreshold_ : getContentSize().width * 0.5f;
    long target = currentPage_;
    // With a threshold of 160, a travel of -200 turns to the next page, while exactly -160 stays.
    if (dragged && totalMove.x < -threshold) ++target;
    if (dragged && totalMove.x > threshold) --target;
    target = std::clamp(target, 0L, static_cast<long>(pages_.size()) - 1);
    // Runs for an unchanged target as well, which slides a partly dragged page back into its slot.
    scrollToPage(target);
    if (turningCallback_) {
        // The copy stays intact if the listener sets another callback while it runs.
        auto callback = turningCallback_;
        callback(this, EventType::TURNING);
    }
}

}  // namespace engine
