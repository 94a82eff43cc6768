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
    if (!page) {
        log("PageView: no page to add");
        return;
    }
    if (std::any_of(pages_.begin(), pages_.end(),
                    [page](const RefPtr<Widget>& p) { return p.get() == page; })) {
        log("PageView: the page is already in the view; create another one");
        return;
    }
    index = std::min(index, pages_.size());
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), RefPtr<Widget>(page));
    getInnerContainer()->addChild(page);
    if (currentPage_ < 0) currentPage_ = 0;
    layoutPages();
}

void PageView::removePage(Widget* page) {
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].get() == page) {
            removePageAtIndex(i);
            return;
        }
    }
}

void PageView::removePageAtIndex(size_t index) {
    if (index >= pages_.size()) {
        log("PageView: no page at index %zu (the view has %zu)", index, pages_.size());
        return;
    }
    RefPtr<Widget> page = pages_[index];
    pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(index));
    page->removeFromParent();
    currentPage_ = std::min(currentPage_, static_cast<long>(pages_.size()) - 1);
    layoutPages();
}

void PageView::removeAllPages() {
    std::vector<RefPtr<Widget>> removed;
    removed.swap(pages_);
    for (auto& page : removed) page->removeFromParent();
    currentPage_ = -1;
    layoutPages();
}

Widget* PageView::getPage(size_t index) const {
    return index < pages_.size() ? pages_[index].get() : nullptr;
}

std::vector<Widget*> PageView::getPages() const {
    std::vector<Widget*> pages;
    pages.reserve(pages_.size());
    for (const auto& page : pages_) pages.push_back(page.get());
    return pages;
}

bool PageView::isValidIndex(long index) const {
    if (index >= 0 && index < static_cast<long>(pages_.size())) return true;
    log("PageView: no page at index %ld (the view has %zu)", index, pages_.size());
    return false;
}

Vec2 PageView::pagePosition(long index) const {
    return Vec2(-static_cast<float>(index) * getContentSize().width, 0.f);
}

// Each page's box starts at its slot's lower-left corner; the container spans every slot.
void PageView::layoutPages() {
    const Size& view = getContentSize();
    setInnerContainerSize(Size(view.width * static_cast<float>(pages_.size()), view.height));
    for (size_t i = 0; i < pages_.size(); ++i) {
        Widget* page = pages_[i].get();
        const Size& size = page->getContentSize();
        const Vec2& anchor = page->getAnchorPoint();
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
    if (!(threshold > 0.f)) {
        log("PageView: scroll threshold %f refused; give a positive distance", threshold);
        return;
    }
    customThreshold_ = threshold;
    useCustomThreshold_ = true;
}

void PageView::onTouchReleased(bool dragged, const Vec2& totalMove) {
    if (pages_.empty()) return;
    const float threshold = useCustomThreshold_ ? customThreshold_ : getContentSize().width * 0.5f;
    long target = currentPage_;
    if (dragged && totalMove.x < -threshold) ++target;
    if (dragged && totalMove.x > threshold) --target;
    target = std::clamp(target, 0L, static_cast<long>(pages_.size()) - 1);
    scrollToPage(target);
    if (turningCallback_) {
        auto callback = turningCallback_;
        callback(this, EventType::TURNING);
    }
}

}  // namespace engine
