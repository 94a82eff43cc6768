// Pages turned by dragging past the threshold, the turning event and jumps.

#include "services/engine/ui/page_view.h"

#include "ui_test_support.h"

namespace {

using engine::Layout;
using engine::PageView;
using engine::Size;
using engine::Vec2;

// Runs a three-page view with finger drags sent through the dispatcher and with direct calls to
// its index setters. makePages puts the view under the shared scene_, and its listener appends the
// current page index to turns_, so a test can tell a turn reported by a release from a silent
// jump. With pages 600 wide, page n rests at an inner container x of -600 * n.
class PageViewTest : public ui_test::UiTest {
  protected:
    // Three pages of 600 x 400 with the lower-left corner at (20, 300), threshold a third of the width.
    PageView* makePages() {
        PageView* view = PageView::create();
        view->setContentSize(Size(600.f, 400.f));
        view->setPosition(20.f, 300.f);
        view->setCustomScrollThreshold(600.f / 3.f);
        for (int i = 0; i < 3; ++i) {
            Layout* page = Layout::create();
            page->setContentSize(Size(600.f, 400.f));
            view->addPage(page);
        }
        view->addEventListener([this, view](engine::Ref*, PageView::EventType) {
            turns_.push_back(view->getCurrentPageIndex());
        });
        scene_->addChild(view);
        return view;
    }
    std::vector<long> turns_;
};

struct TurnCase {
    const char* label;
    long start;
    float travel;  // horizontal finger travel, negative leftwards
    long expected;
};

TEST_F(PageViewTest, DragPastThresholdTurnsThePage) {
    const TurnCase cases[] = {
        {"left past a third", 0, -210.f, 1},     {"left short of a third", 0, -190.f, 0},
        {"right past a third", 2, 250.f, 1},     {"right on the first page", 0, 300.f, 0},
        {"left on the last page", 2, -300.f, 2},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.label);
        PageView* view = makePages();
        view->setCurrentPageIndex(c.start);
        // Cleared after the jump to the start page, so turns_ holds just what the drag reports.
        turns_.clear();
        // A travel of -210 passes the threshold of 200 and turns page 0 to 1, while -190 is 10
        // short and falls back to page 0, which is still reported once.
        drag({320, 500}, {320 + c.travel, 500});
        EXPECT_EQ(view->getCurrentPageIndex(), c.expected);
        EXPECT_EQ(turns_, std::vector<long>{c.expected}) << "the turning event fires once per release";
        step(30);
        EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-600.f * static_cast<float>(c.expected), 0.f));
        // The next case builds its view at the same spot, so this one must not stay under the
        // finger.
        view->removeFromParent();
    }
}

TEST_F(PageViewTest, PagesFollowTheFingerWhileDragging) {
    PageView* view = makePages();
    down({400, 500});
    move({300, 505});
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-100.f, 0.f)) << "horizontal only";
    up({300, 505});
}

TEST_F(PageViewTest, JumpAndBadIndexes) {
    PageView* view = makePages();
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    view->setCurrentPageIndex(2);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-1200.f, 0.f));
    view->setCurrentPageIndex(3);
    // An index before the first page is ignored, not clamped, or the view would now be on page 0.
    view->scrollToPage(-1);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    EXPECT_TRUE(turns_.empty()) << "jumps from code report nothing";
    view->setCustomScrollThreshold(-5.f);
    EXPECT_EQ(view->getCustomScrollThreshold(), 200.f);
}

TEST_F(PageViewTest, DefaultThresholdIsHalfTheWidth) {
    PageView* view = makePages();
    view->setUsingCustomScrollThreshold(false);
    // 250 points would pass the custom 200 but not half of 600; the second drag covers 310 and
    // turns.
    drag({500, 500}, {250, 500});
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    drag({500, 500}, {190, 500});
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
}

}  // namespace
