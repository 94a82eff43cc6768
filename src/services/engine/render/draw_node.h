#pragma once
// A node that shows shapes made of flat-coloured triangles: thick capped lines, rectangles, polygons,
// circles and dots. Shapes are kept in the node's own space until clear().
//
// A draw node has no content size, so its anchor changes nothing: shapes sit where they are drawn
// relative to the node's position. The node's displayed opacity multiplies the alpha of every colour
// when it is drawn, so fading the node fades its shapes.

#include <vector>

#include "services/engine/render/draw_list.h"
#include "services/engine/scene/node.h"

namespace engine {

class DrawNode : public Node {
  public:
    static DrawNode* create();
    const char* getTypeName() const override { return "DrawNode"; }

    // A line of half thickness `radius` from `from` to `to` with round caps; a zero-length segment is a
    // dot of that radius.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A one-point-wide line without caps.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // The outline of the axis-aligned rectangle with opposite corners `origin` and `destination`.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // The filled rectangle with opposite corners `origin` and `destination`.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A convex polygon filled with `fill` and, when `borderWidth` > 0, outlined by capped segments of half
    // thickness `borderWidth`. Fewer than three vertices draw nothing.
    void drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor);
    // The outline of a circle as `segments` one-point lines starting at `angle` radians; with
    // `drawLineToCenter` a line from the start point to the centre too. Fewer than three segments or a
    // radius below 0 draw nothing.
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                    bool drawLineToCenter, const Color4F& color);
    // A filled disc.
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    // Forgets every shape.
    void clear();

    // The shapes so far, in node space.
    const DrawTriangles& getTriangles() const { return triangles_; }

    void draw(DrawList& list, const AffineTransform& world) const override;

  protected:
    DrawNode() = default;

    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);

  private:
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color);
    // A fan of triangles from `center` over the arc from `startRadians` turning `sweepRadians`.
    void addFan(const Vec2& center, float radius, float startRadians, float sweepRadians,
                const Color4F& color);

    DrawTriangles triangles_;
};

}  // namespace engine
