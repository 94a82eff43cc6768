// The vertical list: stacking, editing, dragging, and taps on items that survive scrolling.

#include "services/engine/ui/list_view.h"

#include "services/engine/ui/button.h"
#include "ui_test_support.h"

namespace {

using engine::Button;
using engine::Layout;
using engine::ListView;
using engine::Size;
using engine::Vec2;
using ui_test::EventLog;

Layout* makeItem(float width, float height) {
    Layout* item = Layout::create();
    item->setContentSize(Size(width, height));
    return item;
}

class ListViewTest : public ui_test::UiTest {
  protected:
    // A 400 x 300 list whose lower-left corner is at (100, 200).
    ListView* makeList() {
        ListView* list = ListView::create();
        list->setContentSize(Size(400.f, 300.f));
        list->setPosition(100.f, 200.f);
        list->setItemsMargin(20.f);
        scene_->addChild(list);
        return list;
    }
    // One 200 x 100 button per log, appended to the list, each reporting to its log.
    static std::vector<Button*> addButtons(ListView* list, std::vector<EventLog>& logs) {
        // The events arrive long after this function returns, so the logs belong to the caller;
        // the returned buttons are in the same order.
        std::vector<Button*> buttons;
        for (EventLog& log : logs) {
            Button* button = Button::create();
            button->ignoreContentAdaptWithSize(false);
            button->setContentSize(Size(200.f, 100.f));
            log.attach(button);
            list->pushBackCustomItem(button);
            buttons.push_back(button);
        }
        return buttons;
    }
    // World centre of an item.
    static Vec2 centreOf(const engine::Node* item) {
        // The result includes the current scroll offset. After the list scrolls, the point has to
        // be computed again.
        const Size& size = item->getContentSize();
        return item->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
    }
};

// Without a set gravity, items are centred across the list: a 100 wide item in 400 starts at x =
// 150. Positions refer to each item's anchor, so b, anchored at its top centre, reports x = 200
// for a box from 100 to 300.
TEST_F(ListViewTest, StacksItemsFromTheTopWithMarginAndGravity) {
    ListView* list = makeList();
    Layout* a = makeItem(100.f, 50.f);
    Layout* b = makeItem(200.f, 80.f);
    b->setAnchorPoint(Vec2(0.5f, 1.f));
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(b);
    EXPECT_EQ(list->getInnerContainerSize(), Size(400.f, 300.f)) << "short content fills the view";
    EXPECT_EQ(a->getPosition(), Vec2(150.f, 250.f));  // box 150..250 x 250..300
    EXPECT_EQ(b->getPosition(), Vec2(200.f, 230.f));  // top 20 below a, anchored at its top centre

    list->setGravity(ListView::Gravity::LEFT);
    EXPECT_EQ(a->getPositionX(), 0.f);
    // b is 200 wide, so its box now runs from 200 to 400, and its centred anchor lies at 300.
    list->setGravity(ListView::Gravity::RIGHT);
    EXPECT_EQ(b->getPositionX(), 300.f);
}

// Three items of 100 with two margins of 20 make a content height of 340, which exceeds the 300
// point view. Item positions are measured from the bottom of that content, so b ends up at 120.
TEST_F(ListViewTest, InsertRemoveAndRefresh) {
    ListView* list = makeList();
    Layout* a = makeItem(10.f, 100.f);
    Layout* b = makeItem(10.f, 100.f);
    Layout* c = makeItem(10.f, 100.f);
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(c);
    list->insertCustomItem(b, 1);
    ASSERT_EQ(list->getItems(), (std::vector<engine::Widget*>{a, b, c}));
    EXPECT_EQ(list->getInnerContainerSize().height, 340.f);
    EXPECT_EQ(b->getPositionY(), 340.f - 100.f - 20.f - 100.f);

    list->removeItem(0);
    EXPECT_EQ(list->getItems(), (std::vector<engine::Widget*>{b, c}));
    // Two items need only 220, so the inner container goes back to the view's height of 300 and
    // b's lower edge lies at 300 - 100.
    EXPECT_EQ(b->getPositionY(), 200.f) << "the rest moves up";
    list->removeItem(7);
    EXPECT_EQ(list->getItemCount(), 2u) << "a bad index changes nothing";

    c->setContentSize(Size(10.f, 300.f));
    // The list is asked to lay itself out again after an item was resized from outside: 100 + 20 +
    // 300 = 420.
    list->refreshView();
    EXPECT_EQ(list->getInnerContainerSize().height, 420.f);
}

// Five items of 100 with four margins of 20 are 580 tall in a view of 300. The inner container's y
// therefore ranges from -280, showing the first item, to 0, showing the last.
TEST_F(ListViewTest, DragScrollsWithTheFingerAndIsClamped) {
    ListView* list = makeList();
    for (int i = 0; i < 5; ++i) list->pushBackCustomItem(makeItem(100.f, 100.f));  // 580 tall
    const float top = 300.f - 580.f;
    EXPECT_EQ(list->getInnerContainerPosition().y, top) << "starts at the first item";

    down({300, 300});
    // This move of 30 passes the drag threshold. The content then follows by the full 30; the
    // first 10 points are not subtracted.
    move({300, 330});
    EXPECT_EQ(list->getInnerContainerPosition().y, top + 30.f) << "past 10 points it follows from the start";
    move({300, 380});
    EXPECT_EQ(list->getInnerContainerPosition().y, top + 80.f);
    // 600 points from the start would put the content at +320, so it stops at 0.
    move({300, 900});
    EXPECT_EQ(list->getInnerContainerPosition().y, 0.f) << "clamped at the last item";
    up({300, 900});

    drag({300, 400}, {300, 250});
    EXPECT_EQ(list->getInnerContainerPosition().y, -150.f);
    // From -150, a drag of 700 downwards would go far below -280; the first item stops at the top
    // edge.
    drag({300, 300}, {300, -400});
    EXPECT_EQ(list->getInnerContainerPosition().y, top) << "clamped at the first item";
}

// The content has 280 points to travel. After 15 steps, half of the 0.5 seconds, it must have
// covered exactly half, so the motion is linear.
TEST_F(ListViewTest, ScrollToBottomRunsOverTime) {
    ListView* list = makeList();
    for (int i = 0; i < 5; ++i) list->pushBackCustomItem(makeItem(100.f, 100.f));
    list->scrollToBottom(0.5f, false);
    step(15);
    EXPECT_NEAR(list->getInnerContainerPosition().y, -280.f * 0.5f, 0.01f) << "half way after half the time";
    step(15);
    EXPECT_EQ(list->getInnerContainerPosition().y, 0.f);
    EXPECT_FALSE(list->isAutoScrolling());
    // Unlike the timed scroll, the jump takes effect at once, with no step in between.
    list->jumpToTop();
    EXPECT_EQ(list->getInnerContainerPosition().y, -280.f);
}

// Both the list and the button follow the same touch. The button keeps it while the finger stays
// within the threshold; once the list starts to scroll, the button gets CANCELED and must not
// report a tap.
TEST_F(ListViewTest, ItemTapSurvivesSmallMovesAndScrollCancelsIt) {
    ListView* list = makeList();
    std::vector<EventLog> logs(5);
    const std::vector<Button*> buttons = addButtons(list, logs);
    const Vec2 first = centreOf(buttons[0]);
    const float before = list->getInnerContainerPosition().y;

    // The move of 6 by 6 is about 8.5 points long, just under the threshold of 10.
    drag(first, first + Vec2(6.f, 6.f));
    EXPECT_EQ(logs[0].joined(), "BEGAN ENDED") << "a move within 10 points is still a tap";
    EXPECT_EQ(list->getInnerContainerPosition().y, before);

    // Empties the log so that the next check sees only the second gesture. The point `first` is
    // still valid because the list has not scrolled, as checked above.
    logs[0].events.clear();
    drag(first, first + Vec2(0.f, 60.f), 6);
    EXPECT_EQ(logs[0].joined(), "BEGAN CANCELED") << "a scroll cancels the item's touch, no ENDED";
    EXPECT_EQ(list->getInnerContainerPosition().y, before + 60.f);
}

// Parts of an item outside the list's box must not react, even though the item still has a
// position there. The fifth button's centre is at world y = 200 - 280 + 50 = -30.
TEST_F(ListViewTest, ItemsScrolledOutOfViewAreNotTouched) {
    ListView* list = makeList();
    std::vector<EventLog> logs(5);
    const std::vector<Button*> buttons = addButtons(list, logs);
    const Vec2 hidden = centreOf(buttons[4]);  // below the list's bottom edge
    // Guards the set-up: if the button were in view, the tap would prove nothing.
    ASSERT_LT(hidden.y, 200.f);
    tap(hidden);
    EXPECT_EQ(logs[4].joined(), "");
}

}  // namespace
