/*
 * Builds small node trees, flattens them with SceneVisitor::visit() and checks the DrawList that
 * comes out: the order of commands, the clip pairs around subtrees and the world corners of quads.
 * A box() yields one quad whose `source` points back at its node, so a list of sources stands for
 * the drawing order. The last test takes the same path through the director, with a
 * RecordingRenderer keeping the list of the latest frame.
 */
#include "services/engine/render/scene_visitor.h"

#include <gmock/gmock.h>

#include "render_fixture.h"
#include "services/engine/render/draw_list.h"
#include "services/engine/render/recording_renderer.h"
#include "services/engine/scene/layer_color.h"

namespace velmora_test {
namespace {

using engine::DrawList;
using engine::LayerColor;
using engine::Node;
using Kind = DrawList::Command::Kind;

// A node that clips its children to a fixed world rectangle.
class ClippingNode : public Node {
  public:
    static ClippingNode* create(const engine::Rect& clip) {
        auto* node = engine::createWithInit<ClippingNode>();
        node->clip_ = clip;
        return node;
    }
    // The rectangle is handed over as world coordinates, so the node's own transform plays no part
    // in it.
    bool getClippingRect(engine::Rect& worldRect) const override {
        worldRect = clip_;
        return true;
    }

  private:
    engine::Rect clip_;
    ClippingNode() = default;
    // createWithInit() needs this friendship to reach the private constructor.
    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};

LayerColor* box() {
    return LayerColor::create(engine::Color4B(255, 255, 255, 255), 10, 10);
}

// The pointers serve as identities to compare and are not followed.
std::vector<const void*> sources(const DrawList& list) {
    std::vector<const void*> out;
    for (const auto& command : list.getCommands()) out.push_back(command.source);
    return out;
}

using SceneVisitorTest = RenderTest;

TEST_F(SceneVisitorTest, DrawsByZThenArrivalWithNegativeZBeforeTheParent) {
    engine::RefPtr<Node> root(Node::create());
    LayerColor* parent = box();
    LayerColor* late = box();
    LayerColor* early = box();
    LayerColor* behind = box();
    LayerColor* front = box();
    LayerColor* childBehind = box();
    LayerColor* childFront = box();
    root->addChild(parent, 0);
    root->addChild(front, 5);
    root->addChild(early, 1);
    root->addChild(late, 1);
    root->addChild(behind, -3);
    parent->addChild(childFront, 2);
    parent->addChild(childBehind, -1);

    DrawList list;
    engine::SceneVisitor::visit(*root, list);
    // Z values compete among siblings alone: childFront has z 2 but comes before `early` with z 1,
    // because the whole subtree of `parent` is finished first. The root is a plain Node and adds
    // no command.
    EXPECT_THAT(sources(list),
                ::testing::ElementsAre(behind, childBehind, parent, childFront, early, late, front));

    // Re-ordering counts as a new arrival among equal z.
    root->reorderChild(early, 1);
    list.clear();
    engine::SceneVisitor::visit(*root, list);
    EXPECT_THAT(sources(list),
                ::testing::ElementsAre(behind, childBehind, parent, childFront, late, early, front));
}

TEST_F(SceneVisitorTest, SkipsInvisibleSubtrees) {
    engine::RefPtr<Node> root(Node::create());
    LayerColor* hidden = box();
    LayerColor* underHidden = box();
    LayerColor* shown = box();
    hidden->addChild(underHidden);
    root->addChild(hidden);
    root->addChild(shown);
    hidden->setVisible(false);

    DrawList list;
    engine::SceneVisitor::visit(*root, list);
    // underHidden is visible itself, yet it goes with its hidden parent.
    EXPECT_THAT(sources(list), ::testing::ElementsAre(shown));
}

TEST_F(SceneVisitorTest, WrapsTheSubtreeOfAClippingNodeInPushAndPop) {
    engine::RefPtr<Node> root(Node::create());
    ClippingNode* outer = ClippingNode::create(engine::Rect(0, 0, 50, 50));
    ClippingNode* inner = ClippingNode::create(engine::Rect(10, 10, 5, 5));
    LayerColor* a = box();
    LayerColor* b = box();
    LayerColor* after = box();
    root->addChild(outer);
    root->addChild(after);
    outer->addChild(a);
    outer->addChild(inner);
    inner->addChild(b);

    DrawList list;
    engine::SceneVisitor::visit(*root, list);
    std::vector<Kind> kinds;
    for (const auto& command : list.getCommands()) kinds.push_back(command.kind);
    // In order: outer's clip, `a`, inner's clip, `b`, the two pops, then `after`. The clips nest
    // like brackets, and `after`, a sibling of `outer`, is drawn once both are closed. The
    // clipping nodes add no quads of their own.
    EXPECT_THAT(kinds, ::testing::ElementsAre(Kind::PushClip, Kind::Quad, Kind::PushClip, Kind::Quad,
                                              Kind::PopClip, Kind::PopClip, Kind::Quad));
    EXPECT_EQ(list.getCommands()[0].clip, engine::Rect(0, 0, 50, 50));
    EXPECT_EQ(list.getCommands()[2].clip, engine::Rect(10, 10, 5, 5));
    EXPECT_EQ(list.getCommands().back().source, after);
}

TEST_F(SceneVisitorTest, ConcatenatesWorldTransformsOfScaledAndRotatedNodes) {
    engine::RefPtr<Node> root(Node::create());
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2.f);
    LayerColor* child = LayerColor::create(engine::Color4B(255, 0, 0, 255), 10, 20);
    child->setPosition(5, 5);
    child->setRotation(90.f);  // clockwise: local (x, y) -> (y, -x)
    parent->addChild(child);
    root->addChild(parent);

    DrawList list;
    engine::SceneVisitor::visit(*root, list);
    ASSERT_EQ(list.getCommands().size(), 1u);
    const engine::Vec2* corners = list.getCommands()[0].quad.corners;
    // The corners come as (0, 0), (10, 0), (0, 20), (10, 20) in the child's space. Take (10, 20):
    // rotation gives (20, -10), the child's position (25, -5), and the parent's scale and position
    // (150, 90). Scaling before rotating or moving in another order would miss these values.
    const engine::Vec2 expected[4] = {{110, 110}, {110, 90}, {150, 110}, {150, 90}};
    for (int i = 0; i < 4; ++i) {
        // Sine and cosine of 90 degrees are not exact in floating point, hence the tolerance.
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3) << "corner " << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3) << "corner " << i;
    }
}

TEST_F(SceneVisitorTest, RecordingRendererKeepsTheLastFrameAndCountsFrames) {
    engine::Scene* scene = engine::Scene::create();
    LayerColor* layer = box();
    scene->addChild(layer);
    auto* recorder = runOneFrame(scene, std::make_unique<engine::RecordingRenderer>());
    ASSERT_EQ(recorder->getFrameCount(), 1u);
    EXPECT_THAT(sources(recorder->getLastDrawList()), ::testing::ElementsAre(layer));

    // An empty frame still counts, and its empty list replaces the one recorded before.
    layer->setVisible(false);
    engine::Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_EQ(recorder->getFrameCount(), 2u);
    EXPECT_TRUE(recorder->getLastDrawList().getCommands().empty());
}

}  // namespace
}  // namespace velmora_test
