// Text menus: alignment, taps and activation from code.

#include "services/engine/ui/menu.h"

#include "services/engine/core/director.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/scene/label.h"
#include "services/engine/ui/menu_item_label.h"
#include "ui_test_support.h"

namespace {

using engine::Label;
using engine::Menu;
using engine::MenuItemLabel;
using engine::Vec2;

class MenuTest : public ui_test::UiTest {
  protected:
    // The callback records the item's text in activated_, so a test can read which items fired and
    // in what order. The text is captured by copy because the callback outlives the parameter.
    MenuItemLabel* makeItem(const std::string& text) {
        MenuItemLabel* item = MenuItemLabel::create(
            Label::createWithTTF(text, "", 50.f), [this, text](engine::Ref*) { activated_.push_back(text); });
        item->setColor(engine::Color3B(0, 137, 255));
        return item;
    }
    std::vector<std::string> activated_;
};

// Neighbouring centres are one item height plus the padding apart: half of each item and the 100
// between them. With three items the middle one lands on 0.
TEST_F(MenuTest, VerticalAlignmentStacksItemsAroundTheOrigin) {
    MenuItemLabel* a = makeItem("Restart");
    MenuItemLabel* b = makeItem("Map");
    MenuItemLabel* c = makeItem("Continue");
    Menu* menu = Menu::createWithArray({a, b, c});
    menu->alignItemsVerticallyWithPadding(100.f);
    const float h = a->getContentSize().height;
    ASSERT_GT(h, 0.f);
    EXPECT_EQ(b->getContentSize().height, h);
    EXPECT_FLOAT_EQ(a->getPositionY(), h + 100.f);
    EXPECT_FLOAT_EQ(b->getPositionY(), 0.f);
    EXPECT_FLOAT_EQ(c->getPositionY(), -(h + 100.f));
    EXPECT_EQ(a->getPositionX(), 0.f);
    EXPECT_EQ(a->getLabel()->getDisplayedColor(), engine::Color3B(0, 137, 255))
        << "the item's colour tints its text";
}

// Activation happens on release, for the item under the finger at that moment. Item positions are
// relative to the menu, so they are converted to world space before touching.
TEST_F(MenuTest, TapActivatesTheItemUnderTheFinger) {
    MenuItemLabel* a = makeItem("Restart");
    MenuItemLabel* b = makeItem("Continue");
    Menu* menu = Menu::createWithArray({a, b});
    menu->alignItemsVerticallyWithPadding(100.f);
    menu->setPosition(320.f, 568.f);
    scene_->addChild(menu);
    const Vec2 aPoint = menu->convertToWorldSpace(a->getPosition());
    const Vec2 bPoint = menu->convertToWorldSpace(b->getPosition());

    down(aPoint);
    EXPECT_TRUE(a->isSelected());
    up(aPoint);
    EXPECT_FALSE(a->isSelected());
    // The finger goes down on one item and up on the other, and only the second fires. The tap
    // that follows hits no item and adds nothing, so exactly two entries are expected.
    drag(aPoint, bPoint);
    tap({20, 20});
    EXPECT_EQ(activated_, (std::vector<std::string>{"Restart", "Continue"}));

    b->setEnabled(false);
    // Neither a touch nor a direct call to activate() gets through while the item is disabled.
    tap(bPoint);
    b->activate();
    EXPECT_EQ(activated_.size(), 2u) << "a disabled item does nothing";
    b->setEnabled(true);
    b->activate();
    EXPECT_EQ(activated_.back(), "Continue") << "activation from code";
}

// Covers two rules: a touch that hits no item goes on to other listeners, and an item's callback
// may remove the menu it belongs to while the touch is still being handled.
TEST_F(MenuTest, MissedTouchesPassOnAndItemsMayRemoveTheMenu) {
    MenuItemLabel* item = makeItem("Continue");
    Menu* menu = Menu::createWithArray({item});
    menu->setPosition(320.f, 568.f);
    scene_->addChild(menu);
    item->setCallback([menu](engine::Ref*) { menu->removeFromParent(); });
    int below = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Counts the touch and returns true, because the count is above 0 after the increment.
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) { return ++below > 0; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 10);
    tap({20, 20});
    EXPECT_EQ(below, 1);
    tap({320, 568});
    // Runs a frame after the removal, so that work left over from the removed menu would show up
    // here.
    step();
    // The count is still 1: the menu kept the touch that hit its item, and the listener never saw
    // it.
    EXPECT_EQ(below, 1);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

}  // namespace
