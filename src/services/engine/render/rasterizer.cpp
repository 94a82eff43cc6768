/*
 * Draws a list of quads, triangles and clip changes into an RGBA image on the CPU. rasterize()
 * premultiplies the target, replays the commands in order on one Canvas and converts back at the
 * end, so all blending in between works on premultiplied bytes. A shape becomes a ConvexShape,
 * which gives one span of pixels per row, and a colour source, which beginRow() sets at the start
 * of a span and next() steps once per pixel. Canvas::fill() joins source and blend rule as
 * template parameters, so the choice is made per shape and not per pixel.
 */
#include "services/engine/render/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "services/engine/assets/texture2d.h"
#include "services/engine/render/draw_list.h"
#include "services/engine/render/shader_effect.h"

namespace engine {

namespace {

// Inner loops step texture coordinates and colours in 48.16 fixed point.
constexpr int kFracBits = 16;
constexpr int64_t kFixedOne = int64_t(1) << kFracBits;
constexpr int64_t kFixedHalf = kFixedOne / 2;
// Keeps toFixed() in range: 1e12 times 65536 is about 6.6e16, well inside int64_t.
constexpr double kFixedLimit = 1e12;

int64_t toFixed(double v) {
    return static_cast<int64_t>(std::clamp(v, -kFixedLimit, kFixedLimit) * kFixedOne);
}

// a * b / 255, rounded.
inline uint32_t mul255(uint32_t a, uint32_t b) {
    // Divides by 255 without a division, for factors up to 255: 255 * 255 gives t = 65153, then
    // (65153 + 254) >> 8 = 255.
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// The range is tested before the cast because converting a double that does not fit an int is
// undefined. The cast truncates, so callers apply floor or ceil first.
int clampToInt(double v, int lo, int hi) {
    if (!(v > lo)) return lo;  // NaN too
    if (v > hi) return hi;
    return static_cast<int>(v);
}

// A premultiplied colour, channels 0..255.
struct Rgba {
    uint32_t r, g, b, a;
};

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1 and y1 exclusive
    PixelRect intersect(const PixelRect& o) const {
        PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
        // Rectangles that do not meet collapse to an empty one, which stays empty through further
        // intersections on the clip stack.
        if (r.x1 < r.x0) r.x1 = r.x0;
        if (r.y1 < r.y0) r.y1 = r.y0;
        return r;
    }
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// An affine function of the pixel position: a x + b y + c.
struct Linear {
    double a = 0, b = 0, c = 0;
    double at(double x, double y) const { return a * x + b * y + c; }
    Linear operator*(double s) const { return {a * s, b * s, c * s}; }
    Linear operator+(const Linear& o) const { return {a + o.a, b + o.b, c + o.c}; }
    Linear plus(double k) const { return {a, b, c + k}; }
    Linear oneMinus() const { return {-a, -b, 1.0 - c}; }
};

// The edge from p to q: positive on its left.
Linear edgeFunction(const Vec2& p, const Vec2& q) {
    // From (0, 0) to (10, 0) this is 10 y: zero on the line, positive for larger y. The size grows
    // with the distance from the line, but only the sign matters to rowSpan().
    return {double(p.y) - double(q.y), double(q.x) - double(p.x), double(p.x) * q.y - double(p.y) * q.x};
}

// The coordinates (u, v) of the pixel position in the frame p0 + u e1 + v e2; false when degenerate.
bool frameCoordinates(const Vec2& p0, const Vec2& e1, const Vec2& e2, Linear& u, Linear& v) {
    // The signed area spanned by e1 and e2; at zero they are parallel and the frame has no
    // inverse. With p0 = (0, 0), e1 = (10, 0) and e2 = (0, 5) it is 50, giving u = 0.1 x and v =
    // 0.2 y.
    const double det = double(e1.x) * e2.y - double(e1.y) * e2.x;
    if (det == 0.0 || !std::isfinite(det)) return false;
    u = {e2.y / det, -e2.x / det, (double(p0.y) * e2.x - double(p0.x) * e2.y) / det};
    v = {-e1.y / det, e1.x / det, (double(e1.y) * p0.x - double(e1.x) * p0.y) / det};
    return true;
}

// A convex shape as the pixels on the inside of its edges. A pixel whose centre lies exactly on an edge
// belongs to the side the edge faces right or down in its own direction, which is the opposite side for
// the neighbouring shape sharing that edge.
struct ConvexShape {
    // Room for four edges, so setPolygon() takes n up to 4: drawQuad() passes 4 and
    // drawTriangles() 3.
    Linear edges[4];
    int count = 0;
    PixelRect box;

    // Makes the edges of a polygon given in order; false when it has no area.
    bool setPolygon(const Vec2* points, int n) {
        double area2 = 0;
        for (int i = 0; i < n; ++i) {
            const Vec2& p = points[i];
            const Vec2& q = points[(i + 1) % n];
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
            // Sums to twice the signed area; its sign tells which way round the points go.
            area2 += double(p.x) * q.y - double(q.x) * p.y;
        }
        if (area2 == 0.0) return false;
        count = n;
        double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
        for (int i = 0; i < n; ++i) {
            edges[i] = edgeFunction(points[i], points[(i + 1) % n]);
            // Points going the other way round would have their inside negative. Flipping the
            // edges lets a mirrored quad fill like any other.
            if (area2 < 0) edges[i] = edges[i] * -1.0;
            minX = std::min(minX, double(points[i].x));
            maxX = std::max(maxX, double(points[i].x));
            minY = std::min(minY, double(points[i].y));
            maxY = std::max(maxY, double(points[i].y));
        }
        constexpr int kFar = 1 << 28;
        // The box only has to contain the shape and may be a little too large; rowSpan() does the
        // exact trimming.
        box = {clampToInt(std::floor(minX), -kFar, kFar), clampToInt(std::floor(minY), -kFar, kFar),
               clampToInt(std::ceil(maxX) + 1, -kFar, kFar), clampToInt(std::ceil(maxY) + 1, -kFar, kFar)};
        return true;
    }

    // Narrows [x0, x1) to the pixels of row y inside the shape; false when none are.
    bool rowSpan(int y, int& x0, int& x1) const {
        // Pixels are tested at their centres. On this row an edge is e.a * x + k, so each sloping
        // or vertical edge moves one end of the span to where that crosses zero.
        const double yc = y + 0.5;
        for (int i = 0; i < count; ++i) {
            const Linear& e = edges[i];
            const double k = e.b * yc + e.c;
            if (e.a > 0) {
                // The first column whose centre is at or past the crossing: for an edge at x =
                // 2.5, ceil(2.5 - 0.5) = 2, so pixel 2, centred on it, is inside. Clamping to [x0,
                // x1] keeps the span ordered even when the row lies wholly outside.
                x0 = std::max(x0, clampToInt(std::ceil(-k / e.a - 0.5), x0, x1));
            } else if (e.a < 0) {
                // The same rounding, but as an exclusive end: an edge at 2.5 ends the span before
                // pixel 2. Two shapes meeting there thus draw that pixel once, neither twice nor
                // not at all.
                x1 = std::min(x1, clampToInt(std::ceil(-k / e.a - 0.5), x0, x1));
            } else if (!(k > 0 || (k == 0 && e.b > 0))) {
                // A horizontal edge accepts or refuses the whole row. A row centred exactly on it
                // counts only for the shape on the side of larger y, so the shape across the edge
                // leaves it out.
                return false;
            }
        }
        return x0 < x1;
    }
};

// ---- colour sources: each yields the premultiplied colour of consecutive pixels of a row ----

struct SolidSource {
    Rgba color;
    void beginRow(double, double) {}
    Rgba next() const { return color; }
};

// Vertex colours interpolated across a triangle.
struct GradientSource {
    // Premultiplied red, green, blue and alpha in 0..255 as functions of the pixel position, in
    // the order next() reads them.
    Linear channel[4];
    int64_t value[4] = {}, step[4] = {};
    void beginRow(double x, double y) {
        for (int i = 0; i < 4; ++i) {
            value[i] = toFixed(channel[i].at(x, y));
            // One pixel to the right changes the value by the x coefficient alone, so next() needs
            // only an addition.
            step[i] = toFixed(channel[i].a);
        }
    }
    Rgba next() {
        uint32_t c[4];
        for (int i = 0; i < 4; ++i) {
            c[i] = static_cast<uint32_t>(std::clamp<int64_t>((value[i] + kFixedHalf) >> kFracBits, 0, 255));
            value[i] += step[i];
        }
        // The channels are rounded separately and could end up above alpha, which a premultiplied
        // colour must not be.
        return {std::min(c[0], c[3]), std::min(c[1], c[3]), std::min(c[2], c[3]), c[3]};
    }
};

// Texels of an RGBA picture, premultiplied on the way out unless they are stored so.
struct RgbaTexels {
    const uint8_t* pixels;
    int width;
    bool premultiplied;
    Rgba at(int x, int y) const {
        const uint8_t* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
        if (premultiplied || p[3] == 255) return {p[0], p[1], p[2], p[3]};
        // Multiplying here, before sample() mixes neighbours, keeps the colour stored in a fully
        // transparent texel from bleeding into the edges of a picture.
        return {mul255(p[0], p[3]), mul255(p[1], p[3]), mul255(p[2], p[3]), p[3]};
    }
};

// An 8-bit coverage map read as white with that alpha.
struct CoverageTexels {
    const uint8_t* pixels;
    int width;
    Rgba at(int x, int y) const {
        const uint32_t c = pixels[static_cast<size_t>(y) * width + x];
        // White premultiplied by c is c in all four channels; the tint then gives it its colour.
        return {c, c, c, c};
    }
};

// A texture rectangle mapped over a quad, tinted: colour times texel, alpha times opacity.
template <class Texels, Sampling kSampling>
struct TextureSource {
    Texels texels;
    // sample() clamps to these, so a filter reaching past the rectangle repeats its edge texel
    // instead of picking up a neighbouring frame of the same texture.
    int minX, maxX, minY, maxY;  // inclusive texel bounds
    Linear s, t;                 // texel coordinates of a pixel position
    uint32_t tint[4];            // multipliers out of 256
    int64_t sValue = 0, tValue = 0, sStep = 0, tStep = 0;

    void beginRow(double x, double y) {
        sValue = toFixed(s.at(x, y));
        tValue = toFixed(t.at(x, y));
        sStep = toFixed(s.a);
        tStep = toFixed(t.a);
    }

    Rgba next() {
        const Rgba c = sample();
        sValue += sStep;
        tValue += tStep;
        // A tint of 256 leaves a channel as it is: (200 * 256 + 128) >> 8 = 200.
        return {(c.r * tint[0] + 128) >> 8, (c.g * tint[1] + 128) >> 8, (c.b * tint[2] + 128) >> 8,
                (c.a * tint[3] + 128) >> 8};
    }

    Rgba sample() const {
        if (kSampling == Sampling::Nearest) {
            const int x = static_cast<int>(std::clamp<int64_t>(sValue >> kFracBits, minX, maxX));
            const int y = static_cast<int>(std::clamp<int64_t>(tValue >> kFracBits, minY, maxY));
            return texels.at(x, y);
        }
        // Texel centres lie at half coordinates; weights are 8-bit.
        const int64_t sc = sValue - kFixedHalf, tc = tValue - kFixedHalf;
        const int64_t ix = sc >> kFracBits, iy = tc >> kFracBits;
        // The fraction between the two texels, in 256ths. For s = 3.25, sc is 2.75, so ix = 2 and
        // fx = 192: texel 2 weighs 64 and texel 3 weighs 192, as 3.25 lies nearer the centre at
        // 3.5.
        const uint32_t fx = static_cast<uint32_t>((sc >> (kFracBits - 8)) & 0xFF);
        const uint32_t fy = static_cast<uint32_t>((tc >> (kFracBits - 8)) & 0xFF);
        const int x0 = static_cast<int>(std::clamp<int64_t>(ix, minX, maxX));
        const int x1 = static_cast<int>(std::clamp<int64_t>(ix + 1, minX, maxX));
        const int y0 = static_cast<int>(std::clamp<int64_t>(iy, minY, maxY));
        const int y1 = static_cast<int>(std::clamp<int64_t>(iy + 1, minY, maxY));
        const Rgba p00 = texels.at(x0, y0), p10 = texels.at(x1, y0), p01 = texels.at(x0, y1),
                   p11 = texels.at(x1, y1);
        // The four weights add up to 65536, so the shift by 16 in mix() brings the sum back to
        // 0..255, and adding 32768 rounds it.
        const uint32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy,
                       w11 = fx * fy;
        auto mix = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
            return (a * w00 + b * w10 + c * w01 + d * w11 + 32768) >> 16;
        };
        return {mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g),
                mix(p00.b, p10.b, p01.b, p11.b), mix(p00.a, p10.a, p01.a, p11.a)};
    }
};

// A shader effect over another source's colours.
template <class Inner>
struct EffectSource {
    Inner inner;
    ShaderEffect effect;
    void beginRow(double x, double y) { inner.beginRow(x, y); }
    Rgba next() {
        Rgba c = inner.next();
        // With no alpha there is no straight colour to recover, and the next line would divide by
        // zero.
        if (c.a == 0) return c;
        const float toStraight = 1.f / static_cast<float>(c.a);
        // The effect sees straight colours in 0..1: a channel of 64 at alpha 128 is passed as 0.5
        // and, if unchanged, returns as 64.
        float r = c.r * toStraight, g = c.g * toStraight, b = c.b * toStraight;
        effect.apply(r, g, b);
        const float alpha = static_cast<float>(c.a);
        return {static_cast<uint32_t>(r * alpha + 0.5f), static_cast<uint32_t>(g * alpha + 0.5f),
                static_cast<uint32_t>(b * alpha + 0.5f), c.a};
    }
};

// ---- blending ----

struct BlendOver {
    static void apply(uint8_t* d, const Rgba& s) {
        // An opaque source hides what is beneath, so the destination need not be read.
        if (s.a == 255) {
            d[0] = static_cast<uint8_t>(s.r), d[1] = static_cast<uint8_t>(s.g),
            d[2] = static_cast<uint8_t>(s.b);
            d[3] = 255;
            return;
        }
        // Alpha alone does not decide this: a premultiplied texel with alpha 0 but some colour
        // still adds that colour.
        if (s.a == 0 && (s.r | s.g | s.b) == 0) return;
        // The source already carries its alpha, so only the destination is scaled. A red of 128 at
        // alpha 128 over white gives 128 + 127 = 255, while its green of 0 gives 127. The minimum
        // keeps a colour larger than its alpha from wrapping round.
        const uint32_t keep = 255 - s.a;
        d[0] = static_cast<uint8_t>(std::min<uint32_t>(255, s.r + mul255(d[0], keep)));
        d[1] = static_cast<uint8_t>(std::min<uint32_t>(255, s.g + mul255(d[1], keep)));
        d[2] = static_cast<uint8_t>(std::min<uint32_t>(255, s.b + mul255(d[2], keep)));
        d[3] = static_cast<uint8_t>(std::min<uint32_t>(255, s.a + mul255(d[3], keep)));
    }
};

// The source is premultiplied, so its alpha already scales what it adds. Sums stop at 255, since
// wrapping would turn bright spots dark.
struct BlendAdd {
    static void apply(uint8_t* d, const Rgba& s) {
        d[0] = static_cast<uint8_t>(std::min<uint32_t>(255, d[0] + s.r));
        d[1] = static_cast<uint8_t>(std::min<uint32_t>(255, d[1] + s.g));
        d[2] = static_cast<uint8_t>(std::min<uint32_t>(255, d[2] + s.b));
        d[3] = static_cast<uint8_t>(std::min<uint32_t>(255, d[3] + s.a));
    }
};

// Clamps before multiplying and rounds once: half-transparent white gives 128 in all four
// channels.
Rgba premultiplied(const Color4F& c) {
    const float a = std::clamp(c.a, 0.f, 1.f);
    auto channel = [a](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * a * 255.f + 0.5f); };
    return {channel(c.r), channel(c.g), channel(c.b), static_cast<uint32_t>(a * 255.f + 0.5f)};
}

// Keeps references to the image and the options, so both must outlive it. The clip stack starts
// with the drawable area and each level is stored already cut by the one below, so only the top is
// needed when filling.
class Canvas {
  public:
    Canvas(Image& target, const RasterOptions& options) : image_(target), options_(options) {
        PixelRect whole{0, 0, target.width(), target.height()};
        // A clip size of zero or less means no clip, not an empty one.
        if (options.clipWidth > 0 && options.clipHeight > 0) {
            whole = whole.intersect({options.clipX, options.clipY, options.clipX + options.clipWidth,
                                     options.clipY + options.clipHeight});
        }
        clips_.push_back(whole);
    }

    void pushClip(const Rect& world) {
        const Rect r = options_.pointsToPixels.applyToRect(world);
        constexpr int kFar = 1 << 28;
        // The same centre rule as rowSpan(): a clip edge at 2.5 becomes 2, so pixel 2 is kept by a
        // clip starting there and dropped by one ending there.
        const PixelRect pixels{clampToInt(std::ceil(r.getMinX() - 0.5), -kFar, kFar),
                               clampToInt(std::ceil(r.getMinY() - 0.5), -kFar, kFar),
                               clampToInt(std::ceil(r.getMaxX() - 0.5), -kFar, kFar),
                               clampToInt(std::ceil(r.getMaxY() - 0.5), -kFar, kFar)};
        clips_.push_back(clips_.back().intersect(pixels));
    }

    void popClip() {
        // The bottom entry stays, so an unmatched pop still leaves fillWith() an area to clip
        // against.
        if (clips_.size() > 1) clips_.pop_back();
    }

    Vec2 toPixels(const Vec2& p) const { return options_.pointsToPixels.apply(p); }
    Sampling sampling() const { return options_.sampling; }

    template <class Source>
    void fill(const ConvexShape& shape, Source source, BlendMode blend) {
        // Additive has its own rule; any other mode blends over, as the sources hand out
        // premultiplied colours whatever the texture holds.
        if (blend == BlendMode::Additive) {
            fillWith<BlendAdd>(shape, source);
        } else {
            fillWith<BlendOver>(shape, source);
        }
    }

    template <class Source>
    void fill(const ConvexShape& shape, Source source, BlendMode blend, const ShaderEffect& effect) {
        // The effect wrapper converts colours to float and back for each pixel, so it is added
        // only when there is an effect to apply.
        if (effect.isNone()) {
            fill(shape, source, blend);
        } else {
            fill(shape, EffectSource<Source>{source, effect}, blend);
        }
    }

  private:
    template <class Blend, class Source>
    void fillWith(const ConvexShape& shape, Source& source) {
        // Nothing below checks bounds again: clips lie within the image, and cutting the box by
        // the top one keeps the row pointer inside its pixels.
        const PixelRect area = shape.box.intersect(clips_.back());
        if (area.empty()) return;
        uint8_t* pixels = image_.data();
        const int width = image_.width();
        for (int y = area.y0; y < area.y1; ++y) {
            int x0 = area.x0, x1 = area.x1;
            if (!shape.rowSpan(y, x0, x1)) continue;
            // Evaluated afresh at the centre of the first covered pixel, so a clipped span starts
            // with the right colour and stepping errors do not build up from row to row.
            source.beginRow(x0 + 0.5, y + 0.5);
            uint8_t* p = pixels + (static_cast<size_t>(y) * width + x0) * 4;
            for (int x = x0; x < x1; ++x, p += 4) Blend::apply(p, source.next());
        }
    }

    Image& image_;
    const RasterOptions& options_;
    std::vector<PixelRect> clips_;
};

// Pixels with alpha 0 end up all zero, which is what the blend rules expect of an empty
// background.
void premultiplyInPlace(Image& image) {
    uint8_t* p = image.data();
    const size_t count = static_cast<size_t>(image.width()) * image.height();
    for (size_t i = 0; i < count; ++i, p += 4) {
        if (p[3] == 255) continue;
        p[0] = static_cast<uint8_t>(mul255(p[0], p[3]));
        p[1] = static_cast<uint8_t>(mul255(p[1], p[3]));
        p[2] = static_cast<uint8_t>(mul255(p[2], p[3]));
    }
}

void unpremultiplyInPlace(Image& image) {
    uint8_t* p = image.data();
    const size_t count = static_cast<size_t>(image.width()) * image.height();
    for (size_t i = 0; i < count; ++i, p += 4) {
        const uint32_t a = p[3];
        if (a == 255) continue;
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        // Adding a / 2 rounds: 64 at alpha 128 gives (16320 + 64) / 128 = 128. The minimum is for
        // a channel that ended up above its alpha, which would otherwise exceed a byte.
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uint8_t>(std::min<uint32_t>(255, (p[c] * 255 + a / 2) / a));
    }
}

// Where a quad's texture rectangle lies and how it maps over the quad.
struct TextureMapping {
    int minX, maxX, minY, maxY;
    Linear s, t;
};

bool mapTexture(const DrawQuad& quad, bool rotated, const Linear& u, const Linear& v, int textureWidth,
                int textureHeight, const Rect& rect, TextureMapping& out) {
    // u runs 0 to 1 from left to right and v from bottom to top, so a flip is one minus the
    // coordinate.
    const Linear fu = quad.flipX ? u.oneMinus() : u;
    const Linear fv = quad.flipY ? v.oneMinus() : v;
    const double w = rect.size.width, h = rect.size.height;
    // A rotated frame is stored turned 90 degrees clockwise: its left edge runs along the stored top row.
    const double storedWidth = rotated ? h : w, storedHeight = rotated ? w : h;
    if (rotated) {
        // A frame 30 wide and 20 high is stored 20 wide and 30 high: moving up the quad runs along
        // a stored row, moving right goes down the rows.
        out.s = (fv * h).plus(rect.origin.x);
        out.t = (fu * w).plus(rect.origin.y);
    } else {
        out.s = (fu * w).plus(rect.origin.x);
        // Texture rows count from the top while v counts from the bottom, so the quad's top edge,
        // v = 1, reads the first row of the rectangle.
        out.t = (fv.oneMinus() * h).plus(rect.origin.y);
    }
    // Bounds are inclusive, and a partly covered texel counts: an origin of 10 with a stored width
    // of 4 gives 10..13.
    out.minX = std::max(0, clampToInt(std::floor(rect.origin.x), 0, textureWidth));
    out.minY = std::max(0, clampToInt(std::floor(rect.origin.y), 0, textureHeight));
    out.maxX =
        std::min(textureWidth - 1, clampToInt(std::ceil(rect.origin.x + storedWidth) - 1, -1, textureWidth));
    out.maxY = std::min(textureHeight - 1,
                        clampToInt(std::ceil(rect.origin.y + storedHeight) - 1, -1, textureHeight));
    // False when no texel of the rectangle lies in the texture. sample() relies on this, because
    // std::clamp needs its lower bound not to exceed the upper.
    return out.minX <= out.maxX && out.minY <= out.maxY;
}

// Scaled to 256 so that opaque white gives exactly 256 and next() can shift instead of divide.
// 65025 is 255 * 255, and the added terms round. White at alpha 128 gives 129 in all four.
void tintMultipliers(const Color4B& color, uint32_t out[4]) {
    // Premultiplied tint: the colour channels carry the opacity too.
    out[0] = (color.r * color.a * 256u + 32512u) / 65025u;
    out[1] = (color.g * color.a * 256u + 32512u) / 65025u;
    out[2] = (color.b * color.a * 256u + 32512u) / 65025u;
    out[3] = (color.a * 256u + 127u) / 255u;
}

template <class Texels>
void fillTextured(Canvas& canvas, const ConvexShape& shape, const DrawQuad& quad, const ShaderEffect& effect,
                  const Texels& texels, const TextureMapping& mapping) {
    if (canvas.sampling() == Sampling::Nearest) {
        TextureSource<Texels, Sampling::Nearest> source{
            texels, mapping.minX, mapping.maxX, mapping.minY, mapping.maxY, mapping.s, mapping.t, {}};
        tintMultipliers(quad.color, source.tint);
        canvas.fill(shape, source, quad.blend, effect);
    } else {
        TextureSource<Texels, Sampling::Bilinear> source{
            texels, mapping.minX, mapping.maxX, mapping.minY, mapping.maxY, mapping.s, mapping.t, {}};
        tintMultipliers(quad.color, source.tint);
        canvas.fill(shape, source, quad.blend, effect);
    }
}

void drawQuad(Canvas& canvas, const DrawQuad& quad) {
    // The colour is premultiplied by alpha, so nothing would be added in additive mode either.
    if (quad.color.a == 0) return;
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = canvas.toPixels(quad.corners[i]);
    // Corners are lower-left, lower-right, upper-left, upper-right: go round as 0, 1, 3, 2.
    const Vec2 ring[4] = {p[0], p[1], p[3], p[2]};
    ConvexShape shape;
    if (!shape.setPolygon(ring, 4)) return;
    const ShaderEffect effect = ShaderEffect::forProgramState(quad.programState);

    if (!quad.texture && !quad.coverage) {
        canvas.fill(shape, SolidSource{premultiplied(Color4F(quad.color))}, quad.blend, effect);
        return;
    }
    Linear u, v;
    // The mapping uses three corners and takes the fourth to complete the parallelogram, which
    // holds for a rectangle under an affine transform.
    if (!frameCoordinates(p[0], p[1] - p[0], p[2] - p[0], u, v)) return;
    TextureMapping mapping;
    // Tested before the texture, so coverage wins when a quad has both.
    if (quad.coverage) {
        if (quad.coverageWidth <= 0 || quad.coverageHeight <= 0) return;
        const Rect whole(0, 0, float(quad.coverageWidth), float(quad.coverageHeight));
        if (!mapTexture(quad, false, u, v, quad.coverageWidth, quad.coverageHeight, whole, mapping)) return;
        fillTextured(canvas, shape, quad, effect, CoverageTexels{quad.coverage, quad.coverageWidth}, mapping);
        return;
    }
    const Image* image = quad.texture->getImage();
    if (!image || image->empty()) return;
    if (!mapTexture(quad, quad.rotated, u, v, image->width(), image->height(), quad.textureRect, mapping))
        return;
    const RgbaTexels texels{image->pixels().data(), image->width(), quad.texture->hasPremultipliedAlpha()};
    fillTextured(canvas, shape, quad, effect, texels, mapping);
}

void drawTriangles(Canvas& canvas, const DrawTriangles& triangles) {
    // The shorter list decides and leftovers are ignored: 7 vertices with 7 colours make two
    // triangles.
    const size_t count = std::min(triangles.vertices.size(), triangles.colors.size()) / 3;
    for (size_t i = 0; i < count; ++i) {
        const Vec2 p[3] = {canvas.toPixels(triangles.vertices[3 * i]),
                           canvas.toPixels(triangles.vertices[3 * i + 1]),
                           canvas.toPixels(triangles.vertices[3 * i + 2])};
        ConvexShape shape;
        if (!shape.setPolygon(p, 3)) continue;
        const Color4F* c = &triangles.colors[3 * i];
        // With equal corners there is nothing to interpolate, so the cheaper solid source does.
        if (c[0] == c[1] && c[1] == c[2]) {
            canvas.fill(shape, SolidSource{premultiplied(c[0])}, BlendMode::NonPremultiplied);
            continue;
        }
        Linear u, v;
        if (!frameCoordinates(p[0], p[1] - p[0], p[2] - p[0], u, v)) continue;
        // Interpolating premultiplied colours keeps the hidden colour of a transparent corner out
        // of the fade.
        const Rgba k[3] = {premultiplied(c[0]), premultiplied(c[1]), premultiplied(c[2])};
        GradientSource source;
        const uint32_t Rgba::*channels[4] = {&Rgba::r, &Rgba::g, &Rgba::b, &Rgba::a};
        for (int ch = 0; ch < 4; ++ch) {
            const double c0 = k[0].*channels[ch], c1 = k[1].*channels[ch], c2 = k[2].*channels[ch];
            // At the first corner u and v are 0, leaving c0; u = 1 at the second gives c1 and v =
            // 1 at the third gives c2.
            source.channel[ch] = (u * (c1 - c0) + v * (c2 - c0)).plus(c0);
        }
        canvas.fill(shape, source, BlendMode::NonPremultiplied);
    }
}

}  // namespace

void rasterize(const DrawList& list, Image& target, const RasterOptions& options) {
    if (target.empty()) return;
    // Opaque pixels survive the conversion and its reverse unchanged, but very transparent ones
    // lose precision: 100 at alpha 3 becomes 1 and comes back as 85.
    premultiplyInPlace(target);
    Canvas canvas(target, options);
    // List order is drawing order: later commands cover earlier ones, and a clip holds until its
    // pop.
    for (const DrawList::Command& command : list.getCommands()) {
        switch (command.kind) {
            case DrawList::Command::Kind::Quad:
                drawQuad(canvas, command.quad);
                break;
            case DrawList::Command::Kind::Triangles:
                drawTriangles(canvas, command.triangles);
                break;
            case DrawList::Command::Kind::PushClip:
                canvas.pushClip(command.clip);
                break;
            case DrawList::Command::Kind::PopClip:
                canvas.popClip();
                break;
        }
    }
    // Has to run after the last command, since until here the image holds premultiplied colours; a
    // return added inside the loop would leave them that way.
    unpremultiplyInPlace(target);
}

}  // namespace engine
