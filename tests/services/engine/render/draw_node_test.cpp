/*
 * Judges the triangles a DrawNode builds by the area they cover instead of by their vertices:
 * sample points are tried against the triangle list with covered(), and for segments the answer is
 * compared with a distance worked out here. The opacity and clearing tests also pass the node
 * through SceneVisitor, because displayed alpha, world position and the skipping of an empty node
 * show in the resulting DrawList.
 */
#include "services/engine/render/draw_node.h"

#include <cmath>

#include "render_fixture.h"
#include "services/engine/render/draw_list.h"
#include "services/engine/render/scene_visitor.h"

namespace velmora_test {
namespace {

using engine::Color4F;
using engine::DrawNode;
using engine::Vec2;

// Twice the signed area of triangle a, b, p: above 0 when p lies left of the line from a to b,
// below 0 on its right. For a = (0, 0), b = (10, 0), p = (5, 3) it is 10 * 3 = 30.
float cross(const Vec2& a, const Vec2& b, const Vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool inTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& p) {
    const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    // Mixed signs mean p is left of one edge and right of another, so it is outside whatever the
    // winding; a zero counts for neither side, which puts points on an edge inside.
    const bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

bool covered(const engine::DrawTriangles& triangles, const Vec2& p) {
    // Adding to i instead of subtracting from the unsigned size keeps an empty list from wrapping
    // around.
    for (size_t i = 0; i + 2 < triangles.vertices.size(); i += 3) {
        if (inTriangle(triangles.vertices[i], triangles.vertices[i + 1], triangles.vertices[i + 2], p))
            return true;
    }
    return false;
}

float distanceToSegment(const Vec2& a, const Vec2& b, const Vec2& p) {
    const Vec2 ab = b - a;
    const float lengthSquared = ab.lengthSquared();
    // A zero-length segment has no direction to project on; t = 0 then measures from `a`, so the
    // dot is checked as a disc.
    float t = lengthSquared > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared : 0.f;
    t = std::fmax(0.f, std::fmin(1.f, t));
    return p.distance(a + ab * t);
}

using DrawNodeTest = RenderTest;

TEST_F(DrawNodeTest, SegmentsCoverTheCappedLineAndNothingBeyondIt) {
    struct Case {
        Vec2 from, to;
        float radius;
    };
    const Case cases[] = {
        {{10, 10}, {50, 30}, 5.f},  // slanted HP-bar-like line
        {{0, 0}, {35, 0}, 2.f},     // thin horizontal
        {{20, 20}, {20, 20}, 4.f},  // zero length: a dot
    };
    for (const Case& c : cases) {
        engine::RefPtr<DrawNode> node(DrawNode::create());
        node->drawSegment(c.from, c.to, c.radius, Color4F(1, 0, 0, 1));
        const engine::DrawTriangles& triangles = node->getTriangles();
        ASSERT_EQ(triangles.vertices.size() % 3, 0u);
        ASSERT_EQ(triangles.colors.size(), triangles.vertices.size());
        for (float x = -10; x <= 70; x += 0.5f) {
            for (float y = -10; y <= 45; y += 0.5f) {
                const Vec2 p(x, y);
                const float d = distanceToSegment(c.from, c.to, p);
                // Distances from 0.9 radius to just past the radius go unchecked, since
                // straight-edged triangles can't fill a round cap exactly; for radius 5 that is
                // 4.5 to 5.001.
                if (d < 0.9f * c.radius) {
                    EXPECT_TRUE(covered(triangles, p)) << x << "," << y;
                }
                if (d > c.radius + 1e-3f) {
                    EXPECT_FALSE(covered(triangles, p)) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(DrawNodeTest, DrawMultipliesAlphaByDisplayedOpacityAndMapsToTheWorld) {
    engine::RefPtr<DrawNode> node(DrawNode::create());
    node->setPosition(100, 200);
    node->setAnchorPoint(Vec2(0.5f, 0.f));  // no content size: the anchor changes nothing
    node->drawSolidRect(Vec2(0, 0), Vec2(10, 4), Color4F(0, 1, 0, 0.5f));
    node->setOpacity(102);

    engine::DrawList list;
    engine::SceneVisitor::visit(*node, list);
    ASSERT_EQ(list.getCommands().size(), 1u);
    const engine::DrawTriangles& drawn = list.getCommands()[0].triangles;
    ASSERT_EQ(drawn.vertices.size(), 6u);
    // 102 / 255 is 0.4, so the drawn alpha is 0.5 * 0.4 = 0.2.
    for (const Color4F& c : drawn.colors) EXPECT_FLOAT_EQ(c.a, 0.5f * 102.f / 255.f);
    EXPECT_TRUE(covered(drawn, Vec2(105, 202)));
    // The rectangle spans x from 100 to 110. Shifted by an anchor of half its width it would start
    // at 95 and cover this point.
    EXPECT_FALSE(covered(drawn, Vec2(95, 202)));

    node->setOpacity(0);
    list.clear();
    engine::SceneVisitor::visit(*node, list);
    EXPECT_TRUE(list.getCommands().empty());
}

TEST_F(DrawNodeTest, ShapesAccumulateUntilCleared) {
    engine::RefPtr<DrawNode> node(DrawNode::create());
    node->drawCircle(Vec2(0, 0), 30, 0, 20, false, Color4F(1, 0, 0, 1));
    EXPECT_EQ(node->getTriangles().vertices.size(), 20u * 6u);  // one two-triangle line per segment
    EXPECT_TRUE(covered(node->getTriangles(), Vec2(30, 0.2f)));
    EXPECT_FALSE(covered(node->getTriangles(), Vec2(0, 0)));  // an outline, not a disc

    node->drawRect(Vec2(0, 0), Vec2(10, 10), Color4F(1, 1, 1, 1));
    EXPECT_EQ(node->getTriangles().vertices.size(), 20u * 6u + 4u * 6u);
    node->drawPolygon({{0, 0}, {10, 0}, {5, 8}}, Color4F(0, 0, 1, 1), 0.f, Color4F());
    EXPECT_TRUE(covered(node->getTriangles(), Vec2(5, 3)));

    node->clear();
    EXPECT_TRUE(node->getTriangles().vertices.empty());
    engine::DrawList list;
    engine::SceneVisitor::visit(*node, list);
    EXPECT_TRUE(list.getCommands().empty());
    EXPECT_EQ(node->getContentSize(), engine::Size());
}

}  // namespace
}  // namespace velmora_test
