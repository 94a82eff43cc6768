// Panel backgrounds and clipping.

#include "services/engine/ui/layout.h"

#include "services/engine/render/draw_list.h"
#include "ui_test_support.h"

namespace {

using engine::Color3B;
using engine::Color4F;
using engine::DrawList;
using engine::Layout;
using engine::Size;

class LayoutTest : public ui_test::UiTest {
  protected:
    // Draws one panel straight into a fresh draw list, without running a scene. The commands are
    // returned by value because the list ends with this function.
    static std::vector<DrawList::Command> draw(const Layout* layout) {
        DrawList list;
        layout->draw(list, layout->getNodeToWorldTransform());
        return list.getCommands();
    }
};

// The background has its own opacity, which is multiplied by the node's. With 100 and 51 the alpha
// is 100/255 * 51/255, about 0.078.
TEST_F(LayoutTest, BackgroundOpacityIsSeparateFromNodeOpacity) {
    Layout* box = Layout::create();
    box->setContentSize(Size(640.f, 1136.f));
    EXPECT_EQ(box->getAnchorPoint(), engine::Vec2());
    EXPECT_TRUE(draw(box).empty()) << "no background by default";

    box->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    box->setBackGroundColor(Color3B::black());
    box->setBackGroundColorOpacity(100);
    auto commands = draw(box);
    ASSERT_EQ(commands.size(), 1u);
    for (const Color4F& c : commands[0].triangles.colors) EXPECT_FLOAT_EQ(c.a, 100.f / 255.f);

    box->setOpacity(51);
    commands = draw(box);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_FLOAT_EQ(commands[0].triangles.colors[0].a, 100.f * 51.f / (255.f * 255.f));
    // At node opacity 0 the panel adds no command at all, rather than a fully transparent one.
    box->setOpacity(0);
    EXPECT_TRUE(draw(box).empty());
}

// The first colour belongs to the top edge and the second to the bottom.
TEST_F(LayoutTest, VerticalGradientRunsFromTopToBottom) {
    Layout* box = Layout::create();
    box->setContentSize(Size(200.f, 100.f));
    box->setBackGroundColorType(Layout::BackGroundColorType::GRADIENT);
    box->setBackGroundColor(Color3B::black(), Color3B(117, 112, 108));
    const auto commands = draw(box);
    ASSERT_EQ(commands.size(), 1u);
    const auto& triangles = commands[0].triangles;
    ASSERT_EQ(triangles.vertices.size(), triangles.colors.size());
    for (size_t i = 0; i < triangles.vertices.size(); ++i) {
        // The top edge is at y = 100, the panel's height. Any other vertex is expected to have the
        // full end colour, so the check allows no vertices between the edges.
        const bool top = triangles.vertices[i].y == 100.f;
        EXPECT_FLOAT_EQ(triangles.colors[i].r, top ? 0.f : 117.f / 255.f) << i;
    }
}

// The anchor is the lower-left corner, so scaling by 2 leaves that corner at (10, 20) and only
// doubles the size, from 200 x 100 to 400 x 200.
TEST_F(LayoutTest, ClippingRectIsThePanelInWorldSpace) {
    Layout* box = Layout::create();
    box->setContentSize(Size(200.f, 100.f));
    box->setPosition(10.f, 20.f);
    box->setScale(2.f);
    scene_->addChild(box);
    engine::Rect clip;
    // With clipping off the call returns false, so callers must check the result before they use
    // the rectangle.
    EXPECT_FALSE(box->getClippingRect(clip));
    box->setClippingEnabled(true);
    ASSERT_TRUE(box->getClippingRect(clip));
    EXPECT_EQ(clip, engine::Rect(10.f, 20.f, 400.f, 200.f));
}

}  // namespace
