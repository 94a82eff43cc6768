/*
 * Breaks shapes into coloured triangles and hands them to the draw list. Every shape ends in
 * addTriangle, which adds three vertices and three colours together, so both arrays stay the same
 * length; quads and fans build on it, and lines, outlines and discs build on those. Shapes pile up
 * in node space until clear(), and draw() sends out a transformed copy, so the stored ones can be
 * drawn again in the next frame.
 */
#include "services/engine/render/draw_node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Enough triangles that a cap looks round at the radii the game uses, few enough to stay cheap.
constexpr int kMinArcSteps = 4;
constexpr int kMaxArcSteps = 32;

int arcSteps(float radius, float sweepRadians) {
    // About one step per two points of arc length.
    const int steps = static_cast<int>(std::ceil(std::fabs(sweepRadians) * radius / 2.f));
    // A half-turn cap of radius 10 gives 15.7, so 16 steps; radius 1 gives 2, raised to 4; radius
    // 40 gives 63, held at 32.
    return std::clamp(steps, kMinArcSteps, kMaxArcSteps);
}

}  // namespace

DrawNode* DrawNode::create() {
    return createWithInit<DrawNode>();
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    triangles_.vertices.insert(triangles_.vertices.end(), {a, b, c});
    triangles_.colors.insert(triangles_.colors.end(), {color, color, color});
}

void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color) {
    // a-b-c-d go round the quad.
    addTriangle(a, b, c, color);
    addTriangle(a, c, d, color);
}

void DrawNode::addFan(const Vec2& center, float radius, float startRadians, float sweepRadians,
                      const Color4F& color) {
    const int steps = arcSteps(radius, sweepRadians);
    // Each triangle starts at the very point where the last one ended, so neighbours share an edge
    // and leave no gap.
    Vec2 previous = center + Vec2(std::cos(startRadians), std::sin(startRadians)) * radius;
    for (int i = 1; i <= steps; ++i) {
        const float angle = startRadians + sweepRadians * static_cast<float>(i) / static_cast<float>(steps);
        const Vec2 next = center + Vec2(std::cos(angle), std::sin(angle)) * radius;
        addTriangle(center, previous, next, color);
        previous = next;
    }
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    // Written as a negated test so that a NaN radius is refused along with zero and negative ones.
    if (!(radius > 0.f)) return;
    const Vec2 delta = to - from;
    const float length = delta.length();
    // A zero-length segment still has its caps, which make a dot; any direction will do.
    const Vec2 direction = length > 0.f ? delta / length : Vec2(1.f, 0.f);
    // The direction turned a quarter to the left and stretched to `radius`, which makes the strip
    // twice `radius` wide.
    const Vec2 normal = Vec2(-direction.y, direction.x) * radius;
    if (length > 0.f) addQuad(from + normal, from - normal, to - normal, to + normal, color);
    // For a segment pointing right the normal points up, at pi/2: the cap at `to` runs from -pi/2
    // to pi/2 and the one at `from` from pi/2 to 3pi/2, so both bulge away from the strip.
    const float normalAngle = std::atan2(normal.y, normal.x);
    // The cap at `to` turns from -normal through the direction to +normal; the one at `from` the other way.
    addFan(to, radius, normalAngle - kPi, kPi, color);
    addFan(from, radius, normalAngle, kPi, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    const Vec2 delta = to - from;
    const float length = delta.length();
    if (!(length > 0.f)) return;
    // The turned delta is still `length` long, so this factor makes the normal half a point: from
    // (0, 0) to (10, 0) it is (0, 10) * 0.05 = (0, 0.5), half a point to each side.
    const Vec2 normal = Vec2(-delta.y, delta.x) * (0.5f / length);
    addQuad(from + normal, from - normal, to - normal, to + normal, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination,
                             Vec2(origin.x, destination.y)};
    for (int i = 0; i < 4; ++i) drawLine(corners[i], corners[(i + 1) % 4], color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addQuad(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void DrawNode::drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fill, float borderWidth,
                           const Color4F& borderColor) {
    if (vertices.size() < 3) return;
    if (fill.a > 0.f) {
        // A fan around the first vertex, which is why the polygon must be convex: five vertices
        // give the triangles 0-1-2, 0-2-3 and 0-3-4.
        for (size_t i = 1; i + 1 < vertices.size(); ++i)
            addTriangle(vertices[0], vertices[i], vertices[i + 1], fill);
    }
    if (borderWidth > 0.f) {
        for (size_t i = 0; i < vertices.size(); ++i) {
            // The modulo closes the outline back to the first vertex. The border is centred on the
            // edge, so it reaches `borderWidth` outside the polygon, and the round caps fill the
            // corners.
            drawSegment(vertices[i], vertices[(i + 1) % vertices.size()], borderWidth, borderColor);
        }
    }
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                          bool drawLineToCenter, const Color4F& color) {
    // A radius of 0 passes, but all points then fall on the centre and drawLine drops the
    // zero-length lines.
    if (segments < 3 || !(radius >= 0.f)) return;
    auto pointAt = [&](unsigned int i) {
        const float a = angle + 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        return center + Vec2(std::cos(a), std::sin(a)) * radius;
    };
    for (unsigned int i = 0; i < segments; ++i) drawLine(pointAt(i), pointAt(i + 1), color);
    if (drawLineToCenter) drawLine(pointAt(0), center, color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    if (!(radius > 0.f)) return;
    addFan(position, radius, 0.f, 2.f * kPi, color);
}

void DrawNode::clear() {
    triangles_.vertices.clear();
    triangles_.colors.clear();
}

void DrawNode::draw(DrawList& list, const AffineTransform& world) const {
    const uint8_t opacity = getDisplayedOpacity();
    if (triangles_.vertices.empty() || opacity == 0) return;
    const float alphaScale = static_cast<float>(opacity) / 255.f;
    DrawTriangles out;
    out.vertices.reserve(triangles_.vertices.size());
    out.colors.reserve(triangles_.colors.size());
    for (const Vec2& v : triangles_.vertices) out.vertices.push_back(world.apply(v));
    // Taken by value: scaling the stored colours instead would fade them further with each draw.
    // At opacity 51 the scale is 0.2, so an alpha of 0.5 goes out as 0.1.
    for (Color4F c : triangles_.colors) {
        c.a *= alphaScale;
        out.colors.push_back(c);
    }
    list.addTriangles(std::move(out), this);
}

}  // namespace engine
