// Refused edits of a list's items and a page view's pages: each is logged in the view's own words and
// changes nothing.

#include "services/engine/ui/list_view.h"
#include "services/engine/ui/page_view.h"
#include "support/running_scene.h"
#include "ui_test_support.h"

namespace {

using engine::Layout;
using engine::ListView;
using engine::PageView;

using ContainerItemsTest = ui_test::UiTest;

// Tries a null item, an item already in the list and an index past the end. The messages are
// compared as a whole list, so their order and the absence of extra lines are checked as well.
TEST_F(ContainerItemsTest, ListViewRefusalsAreLoggedAndChangeNothing) {
    ListView* list = ListView::create();
    scene_->addChild(list);
    Layout* item = Layout::create();
    list->pushBackCustomItem(item);

    // The capture begins after the valid insert, so the comparison concerns only the refused
    // calls.
    velmora_test::LogCapture log;
    list->pushBackCustomItem(nullptr);
    list->insertCustomItem(item, 0);
    list->removeItem(3);
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "ListView: no item to insert",
                             "ListView: the item is already in the list; create another one",
                             "ListView: no item at index 3 (the list has 1)",
                         }));
    EXPECT_EQ(list->getItems(), (std::vector<engine::Widget*>{item}));
    // The item's parent is the inner container, not the list itself. The refused second insert
    // must not have detached it.
    EXPECT_EQ(item->getParent(), list->getInnerContainer());
}

// The same refusals for pages, plus one difference: removing an unknown page by pointer is silent,
// while removing by a bad index is logged.
TEST_F(ContainerItemsTest, PageViewRefusalsAreLoggedAndChangeNothing) {
    PageView* view = PageView::create();
    scene_->addChild(view);
    Layout* page = Layout::create();
    view->addPage(page);

    velmora_test::LogCapture log;
    view->addPage(nullptr);
    view->insertPage(page, 0);
    view->removePageAtIndex(3);
    // This page was never added, so the call adds no fourth line to the log and leaves the real
    // page in place.
    view->removePage(Layout::create());
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "PageView: no page to add",
                             "PageView: the page is already in the view; create another one",
                             "PageView: no page at index 3 (the view has 1)",
                         }))
        << "removing a page that is not in the view says nothing";
    EXPECT_EQ(view->getPages(), (std::vector<engine::Widget*>{page}));
    // The current page must not move either, although a page was refused at index 0 and a removal
    // was asked for at index 3.
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
}

}  // namespace
