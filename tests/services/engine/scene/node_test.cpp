// Scene-graph rules: drawing order, cascading opacity and colour, coordinate conversion, and children that
// change parents or outlive them.

#include "services/engine/scene/node.h"

#include <gtest/gtest.h>

#include <vector>

#include "services/engine/action/actions.h"
#include "support/running_scene.h"

namespace {

using namespace engine;

class NodeTest : public velmora_test::RunningSceneTest {};

// The tolerance is needed because rotation goes through sine and cosine, which do not give exact
// floats at 90 degrees.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

TEST_F(NodeTest, EqualZKeepsOrderOfArrivalAndReorderingMovesToTheEnd) {
    Node* parent = addNode();
    std::vector<Node*> made;
    // Nodes 0, 2 and 4 share z 0 and keep their order of arrival, between node 1 at -1 and node 3
    // at 5.
    for (int z : {0, -1, 0, 5, 0}) {
        made.push_back(Node::create());
        parent->addChild(made.back(), z);
    }
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{made[1], made[0], made[2], made[4], made[3]}));
    // Giving a node the z it already has still counts as a new arrival: it moves behind the others
    // at z 0, but stays before z 5.
    parent->reorderChild(made[0], 0);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{made[1], made[2], made[4], made[0], made[3]}));
}

TEST_F(NodeTest, CascadingOpacityAndColourMultiplyDown) {
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128) << "no cascade by default";
    parent->setCascadeOpacityEnabled(true);
    // 128 x 128 / 255 = 64.25, shown as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128) << "a child added later takes the displayed value at once";
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(128, 255, 255));
    // Worked out per channel: 255 x 128 / 255 = 128, then 0, then 128 x 255 / 255 = 128. The
    // child's own colour is left alone.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));
    EXPECT_EQ(child->getColor(), Color3B(128, 255, 255));
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, ConversionFollowsAnchorScaleAndClockwiseRotation) {
    Node* parent = addNode();
    parent->setPosition(10, 20);
    Node* node = Node::create();
    parent->addChild(node);
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 200);
    node->setScale(2.f);
    node->setRotation(90.f);
    expectNear(node->convertToWorldSpace(Vec2(20, 10)), Vec2(110, 220));  // the anchor sits at its position
    // The point lies 20 to the right of the anchor, 40 after scaling. A clockwise quarter turn
    // points that downwards, so y is 220 - 40 = 180.
    expectNear(node->convertToWorldSpace(Vec2(40, 10)), Vec2(110, 180));  // right edge: turned clockwise
    expectNear(node->convertToNodeSpace(Vec2(110, 180)), Vec2(40, 10));
    const Rect box = node->getBoundingBox();
    // Scaling makes the node 80 x 40, and the quarter turn swaps the two sides.
    EXPECT_NEAR(box.size.width, 40.f, 1e-3);
    EXPECT_NEAR(box.size.height, 80.f, 1e-3);
}

TEST_F(NodeTest, ChildrenArePlacedFromTheParentsLowerLeftCorner) {
    Node* parent = addNode();
    parent->setContentSize(Size(100, 50));
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->setPosition(320, 568);
    Node* child = Node::create();
    parent->addChild(child);
    child->setPosition(0, 0);
    // The parent's corner is half its size away from its position: 320 - 50 = 270 and 568 - 25 =
    // 543.
    expectNear(child->convertToWorldSpace(Vec2()), Vec2(270, 543));
}

}  // namespace

// Retained panels (the store displays, the stamina bar) outlive the scene they were shown in and are
// added to the next one.
TEST_F(NodeTest, ARetainedChildOutlivesItsParentAndJoinsTheNextOne) {
    // This reference keeps the panel alive when its parent is destroyed and the pool is cleared.
    RefPtr<Node> panel(Node::create());
    int steps = 0;
    panel->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0), CallFunc::create([&steps] { ++steps; }))));
    // Only the pool holds this parent, so clearing the pool destroys it while the panel is still
    // its child.
    Node::create()->addChild(panel.get());
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(panel->getParent(), nullptr) << "the destroyed parent leaves no link behind";
    velmora_test::LogCapture log;
    Node* next = addNode();
    next->addChild(panel.get());
    // A leftover link to the dead parent would show up here as the log line about a child that
    // already had one.
    EXPECT_TRUE(log.lines.empty());
    step(2);
    // Exactly two calls for two steps, so nothing ran while the panel was outside the running
    // scene.
    EXPECT_EQ(steps, 2) << "its actions run once it is in the running scene";
}

TEST_F(NodeTest, AddingAChildThatHasAParentMovesItWithALogLineAndKeepsItsActions) {
    Node* first = addNode();
    Node* second = addNode();
    Node* child = Node::create();
    first->addChild(child);
    int steps = 0;
    // A zero delay followed by the call makes the counter go up once per step.
    child->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0), CallFunc::create([&steps] { ++steps; }))));
    step();
    velmora_test::LogCapture log;
    second->addChild(child);
    EXPECT_TRUE(log.contains("Node: the child already had a parent; it is moved to the new one"));
    EXPECT_EQ(child->getParent(), second);
    EXPECT_EQ(first->getChildrenCount(), 0u);
    EXPECT_TRUE(child->isRunning());
    step();
    // One step before the move and one after it: the action carried on and was neither dropped nor
    // doubled.
    EXPECT_EQ(steps, 2);
}
