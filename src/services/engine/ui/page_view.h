#pragma once
// Horizontal pages, one view wide each, turned by dragging.
//
// Page i occupies the slot from i times the view width; the current page's slot fills the view. While
// dragging, the pages follow the finger. On release the page turns when the finger has travelled more
// than the scroll threshold (half the view width, or the custom threshold): leftwards to the next
// page, rightwards to the previous one, never past the first or last. The current page index changes at
// once, the pages then slide into place over kPageTurnTime, and the turning listener hears TURNING.
// TURNING is reported after every touch released on the view, turned or not, so listeners compare the
// index with the one they kept. setCurrentPageIndex jumps and scrollToPage slides, neither reports.

#include <functional>
#include <vector>

#include "services/engine/ui/container_items.h"
#include "services/engine/ui/scroll_view.h"

namespace engine {

class PageView : public ScrollView {
  public:
    enum class EventType { TURNING };
    using PageViewCallback = std::function<void(Ref*, EventType)>;
    static constexpr float kPageTurnTime = 0.3f;

    static PageView* create();
    const char* getTypeName() const override { return "PageView"; }

    void addPage(Widget* page);
    // Inserts before `index`; an index past the end appends.
    void insertPage(Widget* page, size_t index);
    void removePage(Widget* page);
    void removePageAtIndex(size_t index);
    void removeAllPages();
    Widget* getPage(size_t index) const { return pages_.at(index); }
    std::vector<Widget*> getPages() const { return pages_.list(); }
    size_t getPageCount() const { return pages_.size(); }

    // -1 while there are no pages.
    long getCurrentPageIndex() const { return currentPage_; }
    // Jumps to the page; an index out of range is logged and ignored.
    void setCurrentPageIndex(long index);
    // Slides to the page over kPageTurnTime; an index out of range is logged and ignored.
    void scrollToPage(long index);

    // Sets the custom threshold (points of finger travel) and switches it on; a value that is not
    // positive keeps the old state.
    void setCustomScrollThreshold(float threshold);
    float getCustomScrollThreshold() const { return customThreshold_; }
    void setUsingCustomScrollThreshold(bool use) { useCustomThreshold_ = use; }
    bool isUsingCustomScrollThreshold() const { return useCustomThreshold_; }

    void addEventListener(PageViewCallback callback) { turningCallback_ = std::move(callback); }

    void setContentSize(const Size& size) override;

  protected:
    PageView() = default;
    bool init() override;
    void onTouchReleased(bool dragged, const Vec2& totalMove) override;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    void layoutPages();
    bool isValidIndex(long index) const;
    Vec2 pagePosition(long index) const;

    ContainerItems pages_{{"PageView", "page", "view", "add"}};
    long currentPage_ = -1;
    float customThreshold_ = 0.f;
    bool useCustomThreshold_ = false;
    PageViewCallback turningCallback_;
};

}  // namespace engine
