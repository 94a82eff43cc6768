/*
 * Draws small scenes with the software renderer and compares the resulting pixels with colours
 * worked out by hand. The fixture's draw() runs one frame and remembers the renderer, and the
 * other helpers build sprites for it or read a colour back from it. Scene points count upwards
 * from the bottom while frame rows count down from the top, so expected rows are mirrored. A test
 * that draws several scenes destroys the director and sets the view again between them. The clip
 * and coverage test goes without a scene and hands a draw list straight to the rasterizer.
 */
#include "services/engine/render/software_renderer.h"

#include "render_fixture.h"
#include "services/engine/assets/sprite_frame.h"
#include "services/engine/assets/texture2d.h"
#include "services/engine/render/draw_list.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/render/program_state.h"
#include "services/engine/render/rasterizer.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/scene/layer_color.h"
#include "services/engine/scene/sprite.h"

namespace velmora_test {
namespace {

using engine::Color4B;
using engine::Image;
using engine::LayerColor;
using engine::Scene;
using engine::Sprite;

class SoftwareRendererTest : public RenderTest {
  protected:
    // The returned reference points into the renderer's last frame and is no copy. Read what you
    // need from it before the director is destroyed or another frame is drawn.
    const Image& draw(Scene* scene, engine::Sampling sampling = engine::Sampling::Bilinear) {
        renderer = runOneFrame(scene, std::make_unique<engine::SoftwareRenderer>(sampling));
        return renderer->getLastFrame();
    }

    // A sprite over a picture, anchored at its lower-left corner at the origin.
    static Sprite* spriteOver(const Image& picture) {
        Sprite* sprite = Sprite::createWithTexture(engine::Texture2D::createWithImage(picture));
        sprite->setAnchorPoint(engine::Vec2(0, 0));
        return sprite;
    }

    // The colour a 4 x 4 picture of `source` is drawn in through the named program with these uniforms.
    Color4B drawnThrough(const char* program, const std::vector<std::pair<const char*, float>>& uniforms,
                         const Color4B& source) {
        Sprite* sprite = spriteOver(Image(4, 4, source));
        engine::ProgramState* state =
            engine::ProgramState::create(engine::ShaderProgramCache::getInstance()->getProgram(program));
        // The values go into this sprite's program state, so two calls can use the same named
        // program with different uniforms.
        for (const auto& [name, value] : uniforms) state->setUniformFloat(name, value);
        sprite->setProgramState(state);
        Scene* scene = Scene::create();
        scene->addChild(sprite);
        // The sprite covers columns 0..3 and rows 60..63 of the 64-pixel frame, so (1, 62) lies
        // inside it. The colour is copied out before the director goes away.
        const Color4B shown = draw(scene).pixelAt(1, 62);
        // Leaves an empty 64 x 64 view behind, so that the next call in the same test starts
        // without this scene.
        engine::Director::destroyInstance();
        useView(64, 64, 64, 64);
        return shown;
    }

    // Compares each channel on its own, alpha included. The default tolerance of 1 takes up
    // rounding, as when one half comes out as 127 rather than 128. The result object carries both
    // colours, so a failure shows numbers instead of just "false".
    static ::testing::AssertionResult near(const Color4B& actual, const Color4B& expected,
                                           int tolerance = 1) {
        auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
        if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
            off(actual.a, expected.a)) {
            return ::testing::AssertionFailure()
                   << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
                   << int(actual.a) << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
                   << int(expected.b) << "," << int(expected.a) << ")";
        }
        return ::testing::AssertionSuccess();
    }

    // Null until draw() has run. The unique_ptr was handed to runOneFrame(), so the fixture must
    // not delete it.
    engine::SoftwareRenderer* renderer = nullptr;
};

TEST_F(SoftwareRendererTest, ColourLayerFillsExactlyItsRectangleWithYUp) {
    Scene* scene = Scene::create();
    LayerColor* layer = LayerColor::create(kRed, 10, 8);
    layer->setPosition(4, 6);
    scene->addChild(layer);
    const Image& frame = draw(scene);
    ASSERT_EQ(frame.width(), 64);
    ASSERT_EQ(frame.height(), 64);
    // Points y 6..14 are rows 50..57 counted from the top.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The ranges are half open: column 4 is filled and column 14 is not. The layer's top
            // edge at point 14 becomes row 64 - 14 = 50. Every pixel of the frame is compared, so
            // a single extra or missing one fails the test.
            const bool inside = x >= 4 && x < 14 && y >= 50 && y < 58;
            ASSERT_EQ(frame.pixelAt(x, y), inside ? kRed : kBlack) << x << "," << y;
        }
    }
}

TEST_F(SoftwareRendererTest, ShowAllScalesTheDesignAndLeavesBlackBars) {
    // The scale is the smaller of 100 / 50 and 40 / 50, so the height is filled and the spare
    // width is split between the two sides.
    useView(100, 40, 50, 50);  // scale 0.8: the design is 40 x 40 pixels, centred with 30-pixel bars
    Scene* scene = Scene::create();
    // Spans points -10..60 on both axes. Without clipping to the design area it would paint
    // columns 22..77 and so run into both bars.
    LayerColor* oversized = LayerColor::create(kWhite, 70, 70);
    oversized->setPosition(-10, -10);  // reaches past the design area
    scene->addChild(oversized);
    LayerColor* corner = LayerColor::create(kRed, 10, 10);  // 8 x 8 pixels at the design's lower left
    scene->addChild(corner);
    const Image& frame = draw(scene);
    ASSERT_EQ(frame.width(), 100);
    ASSERT_EQ(frame.height(), 40);
    for (int y = 0; y < 40; ++y) {
        // Columns 29 and 70 are the bar pixels right beside the design area, which takes up
        // columns 30..69.
        EXPECT_EQ(frame.pixelAt(29, y), kBlack);
        EXPECT_EQ(frame.pixelAt(70, y), kBlack);
        // The red corner is 10 x 0.8 = 8 pixels high, which makes it rows 32..39 of the 40. It is
        // added after the white layer and therefore covers it.
        EXPECT_EQ(frame.pixelAt(30, y), y >= 32 ? kRed : kWhite) << y;
        EXPECT_EQ(frame.pixelAt(69, y), kWhite);
    }
    // The corner is 8 pixels wide from column 30, so 37 is its last column and 38 shows the white
    // layer again.
    EXPECT_EQ(frame.pixelAt(37, 39), kRed);
    EXPECT_EQ(frame.pixelAt(38, 39), kWhite);
}

TEST_F(SoftwareRendererTest, TexturedQuadsSampleTheirTexelsWithRectsFlipsAndRotation) {
    const Image picture = makeGradientImage(4, 4);
    struct Case {
        const char* name;
        // The origin counts from the top left of the texture. With rotated set, the size is the
        // one shown and not the one stored: {0, 1, 2, 4} takes texels x 0..3 and y 1..2. Its top
        // left pixel then comes from texel (3, 1) and its bottom left one from (0, 1).
        engine::Rect rect;
        bool rotated, flipX, flipY;
        // The texel shown at displayed column x, row y (from the top).
        std::function<std::pair<int, int>(int, int)> texel;
        int width, height;
    };
    const Case cases[] = {
        {"whole", {0, 0, 4, 4}, false, false, false, [](int x, int y) { return std::make_pair(x, y); }, 4, 4},
        {"rect",
         {1, 2, 2, 2},
         false,
         false,
         false,
         [](int x, int y) { return std::make_pair(x + 1, y + 2); },
         2,
         2},
        {"flipX",
         {0, 0, 4, 4},
         false,
         true,
         false,
         [](int x, int y) { return std::make_pair(3 - x, y); },
         4,
         4},
        {"flipY",
         {0, 0, 4, 4},
         false,
         false,
         true,
         [](int x, int y) { return std::make_pair(x, 3 - y); },
         4,
         4},
        // Shown 2 wide and 4 high; stored turned clockwise as 4 wide and 2 high.
        {"rotated",
         {0, 1, 2, 4},
         true,
         false,
         false,
         [](int x, int y) { return std::make_pair(3 - y, 1 + x); },
         2,
         4},
    };
    // Both samplings must give identical pixels here. At one texel per pixel each pixel centre
    // falls on a texel centre, so bilinear sampling has nothing to blend.
    for (engine::Sampling sampling : {engine::Sampling::Nearest, engine::Sampling::Bilinear}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            engine::Texture2D* texture = engine::Texture2D::createWithImage(picture);
            engine::SpriteFrame* frame = engine::SpriteFrame::create(
                texture, c.rect, c.rotated, engine::Vec2(), engine::Size(c.rect.size));
            Sprite* sprite = Sprite::createWithSpriteFrame(frame);
            sprite->setAnchorPoint(engine::Vec2(0, 0));
            sprite->setFlippedX(c.flipX);
            sprite->setFlippedY(c.flipY);
            Scene* scene = Scene::create();
            scene->addChild(sprite);
            const Image& shown = draw(scene, sampling);
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    const auto [tx, ty] = c.texel(x, y);
                    // The sprite stands on the bottom edge, so its top row is 64 minus its height:
                    // row 60 for a height of 4, row 62 for a height of 2.
                    EXPECT_EQ(shown.pixelAt(x, 64 - c.height + y), picture.pixelAt(tx, ty)) << x << "," << y;
                }
            }
            // The first pixel to the right of the sprite stays background, which shows the quad is
            // no wider than its rect.
            EXPECT_EQ(shown.pixelAt(c.width, 63), kBlack);
            // Each case needs its own director and view. The frame reference is not used after
            // this point.
            engine::Director::destroyInstance();
            useView(64, 64, 64, 64);
        }
    }
}

TEST_F(SoftwareRendererTest, BilinearSamplingBlendsNeighboursWithinTheTextureRect) {
    Image picture(2, 1);
    picture.setPixel(0, 0, Color4B(0, 0, 0, 255));
    picture.setPixel(1, 0, Color4B(200, 0, 0, 255));
    Sprite* sprite = spriteOver(picture);
    sprite->setScale(4.f);  // 8 x 4 pixels
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    const Image& frame = draw(scene);
    // Clamped at the ends, ramping in between.
    EXPECT_EQ(frame.pixelAt(0, 63).r, 0);
    // Pixel 7 has its centre at 7.5 / 4 = 1.875 texels, past the last texel centre at 1.5, so it
    // keeps the end value and does not blend with anything outside the picture.
    EXPECT_EQ(frame.pixelAt(7, 63).r, 200);
    for (int x = 1; x < 8; ++x) EXPECT_GE(frame.pixelAt(x, 63).r, frame.pixelAt(x - 1, 63).r);
    // The centre of pixel 4 is at 4.5 / 4 = 1.125 texels, which is 0.625 past texel centre 0 at
    // 0.5, and 200 x 0.625 = 125.
    EXPECT_NEAR(frame.pixelAt(4, 63).r, 125, 1);  // 5/8 of the way from texel centre 0 to centre 1
}

TEST_F(SoftwareRendererTest, OpacityTintAndBlendModesCompose) {
    Scene* scene = Scene::create();
    // An opaque blue backdrop over the whole view, added first so that the 8 x 8 squares blend
    // over it. They start at x 0, 10, 20 and 30 and are each read two columns in.
    scene->addChild(LayerColor::create(Color4B(0, 0, 200, 255), 64, 64));
    // Half-transparent red over blue.
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 128), 8, 8));
    // A white picture tinted green at opacity 64.
    Image white(8, 8, kWhite);
    Sprite* tinted = spriteOver(white);
    tinted->setPosition(10, 0);
    tinted->setColor(engine::Color3B(0, 255, 0));
    tinted->setOpacity(64);
    scene->addChild(tinted);
    // Two additive quads add up.
    for (int i = 0; i < 2; ++i) {
        Sprite* glow = spriteOver(Image(8, 8, Color4B(100, 60, 0, 255)));
        glow->setPosition(20, 0);
        glow->setBlendFunc(engine::BlendMode::Additive);
        scene->addChild(glow);
    }
    // A half-covered picture pixel over the blue.
    Sprite* translucent = spriteOver(Image(8, 8, Color4B(255, 255, 255, 51)));
    translucent->setPosition(30, 0);
    scene->addChild(translucent);

    const Image& frame = draw(scene);
    // Alpha 128 is about one half: red gives 255 x 0.5 = 128 and the blue drops from 200 to 100.
    EXPECT_TRUE(near(frame.pixelAt(2, 62), Color4B(128, 0, 100, 255)));
    // The tint turns white into pure green. Opacity 64 is about a quarter, so green is 64 and
    // three quarters of the blue remain, 150.
    EXPECT_TRUE(near(frame.pixelAt(12, 62), Color4B(0, 64, 150, 255)));
    // Each glow adds (100, 60, 0) and takes nothing away, so two of them give 200 and 120 while
    // the blue stays at 200.
    EXPECT_TRUE(near(frame.pixelAt(22, 62), Color4B(200, 120, 200, 255)));
    // Alpha 51 is 51 / 255 = 0.2: red and green become 255 x 0.2 = 51, and blue becomes 200 x 0.8
    // + 51 = 211.
    EXPECT_TRUE(near(frame.pixelAt(32, 62), Color4B(51, 51, 211, 255)));
}

TEST_F(SoftwareRendererTest, NamedShaderProgramsChangeTheColours) {
    using engine::ProgramEffect;
    auto* cache = engine::ShaderProgramCache::getInstance();
    for (const char* name : {"GrayscaleProgram", "BrightnessProgram", "BossProgram"}) {
        // The sources are mere placeholders. The renderer takes the colour change from the effect
        // registered below, not from shader text.
        cache->addProgram(engine::ShaderProgram::createWithSources("v", "f"), name);
    }
    cache->setProgramEffect("GrayscaleProgram", ProgramEffect::grayscale());
    // The strings name the uniforms the effect reads, so they must match the names set in the
    // cases.
    cache->setProgramEffect("BrightnessProgram", ProgramEffect::brightnessContrast("brightness", "contrast"));
    cache->setProgramEffect("BossProgram", ProgramEffect::hueSaturationLightness(
                                               "hue_value", "saturation_value", "lightness_value"));
    struct Case {
        const char* program;
        std::vector<std::pair<const char*, float>> uniforms;
        Color4B source, expected;
    };
    // Grayscale weighs the channels: red gives 0.299 x 255 = 76, green 0.587 x 255 = 150.
    // Brightness 0.5 adds 128 to each channel and clamps red at 255, while contrast 0 pulls
    // everything to the middle grey 128. A hue shift of 1/3 is a third of the colour circle, from
    // red to green. Red has lightness 0.5, so -0.25 halves it to 128, and taking away all
    // saturation leaves the grey of that lightness. Uniforms left out of a Boss case act as zero.
    // The last program has no effect and leaves the colour as it is.
    const Case cases[] = {
        {"GrayscaleProgram", {}, Color4B(255, 0, 0, 255), Color4B(76, 76, 76, 255)},
        {"GrayscaleProgram", {}, Color4B(0, 255, 0, 128), Color4B(75, 75, 75, 255)},  // over black: 150 x 0.5
        {"BrightnessProgram",
         {{"brightness", 0.5f}, {"contrast", 1.f}},
         Color4B(255, 0, 0, 255),
         Color4B(255, 128, 128, 255)},
        {"BrightnessProgram",
         {{"brightness", 0.f}, {"contrast", 1.f}},
         Color4B(10, 20, 30, 255),
         Color4B(10, 20, 30, 255)},
        {"BrightnessProgram", {{"contrast", 0.f}}, Color4B(255, 0, 0, 255), Color4B(128, 128, 128, 255)},
        {"BossProgram", {{"hue_value", 1.f / 3.f}}, Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255)},
        {"BossProgram", {{"lightness_value", -0.25f}}, Color4B(255, 0, 0, 255), Color4B(128, 0, 0, 255)},
        {"BossProgram", {{"saturation_value", -1.f}}, Color4B(255, 0, 0, 255), Color4B(128, 128, 128, 255)},
        {"ShaderPositionTextureColor_noMVP", {}, Color4B(255, 0, 0, 255), Color4B(255, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_TRUE(near(drawnThrough(c.program, c.uniforms, c.source), c.expected));
    }
}

// The effect comes from what was registered for the program's name, with the uniforms named there; a
// program nobody registered an effect for draws as it is, whatever it is called.
TEST_F(SoftwareRendererTest, AProgramDrawsTheEffectRegisteredForItsName) {
    using engine::ProgramEffect;
    auto* cache = engine::ShaderProgramCache::getInstance();
    // Gets no effect in this test, so red has to stay red despite the name. That needs a cache
    // which no longer holds the grayscale effect another test registers under the same name.
    cache->addProgram(engine::ShaderProgram::createWithSources("v", "f"), "GrayscaleProgram");
    cache->addProgram(engine::ShaderProgram::createWithSources("v", "f"), "Flash");
    cache->setProgramEffect("Flash", ProgramEffect::brightnessContrast("amount", "spread"));
    struct Case {
        const char* program;
        std::vector<std::pair<const char*, float>> uniforms;
        Color4B expected;
    };
    // "brightness" and "contrast" are decoys: Flash was registered with "amount" and "spread", so
    // only those count. A brightness of -1 would otherwise have given black. The expected colours
    // also show the defaults, with an unset amount acting as 0 and an unset spread as 1.
    const Case cases[] = {
        {"GrayscaleProgram", {}, Color4B(255, 0, 0, 255)},
        {"Flash", {{"amount", 0.5f}, {"brightness", -1.f}}, Color4B(255, 128, 128, 255)},
        {"Flash", {{"spread", 0.f}, {"contrast", 1.f}}, Color4B(128, 128, 128, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_TRUE(near(drawnThrough(c.program, c.uniforms, Color4B(255, 0, 0, 255)), c.expected));
    }
    // A default-made effect removes the entry, so the lookup gives null rather than an effect that
    // does nothing.
    cache->setProgramEffect("Flash", ProgramEffect());
    EXPECT_EQ(cache->getProgramEffect("Flash"), nullptr) << "an effect of kind None forgets it";
}

TEST_F(SoftwareRendererTest, NeighbouringTrianglesNeitherOverlapNorLeaveGaps) {
    Scene* scene = Scene::create();
    engine::DrawNode* node = engine::DrawNode::create();
    // Two triangles share the diagonal; a translucent fill shows any pixel drawn twice or missed.
    node->drawSolidRect(engine::Vec2(3.3f, 2.7f), engine::Vec2(40.6f, 31.2f), engine::Color4F(1, 1, 1, 0.5f));
    // Starts at x 40.6, exactly where the first rectangle ends, so the seam between two shapes is
    // tested as well as the diagonals within them.
    node->drawSolidRect(engine::Vec2(40.6f, 2.7f), engine::Vec2(50.f, 31.2f), engine::Color4F(1, 1, 1, 0.5f));
    scene->addChild(node);
    const Image& frame = draw(scene);
    // A pixel belongs to a shape when its centre does. Points y 2.7..31.2 hold the centres
    // 3.5..30.5, which are rows 33..60, and x 3.3..50 holds columns 3..49. One layer of
    // half-opaque white on black gives 128; a pixel drawn twice would be near 191 and a missed one
    // 0.
    for (int y = 64 - 31; y < 64 - 3; ++y) {
        for (int x = 3; x < 50; ++x)
            ASSERT_TRUE(near(frame.pixelAt(x, y), Color4B(128, 128, 128, 255))) << x << "," << y;
    }
    EXPECT_EQ(frame.pixelAt(2, 40), kBlack);
    EXPECT_EQ(frame.pixelAt(50, 40), kBlack);
}

TEST_F(SoftwareRendererTest, ClipRectanglesAndCoverageQuadsDrawDirectly) {
    engine::DrawList list;
    // The clip applies to quads added until it is popped, so the order of calls on the list
    // matters.
    list.pushClip(engine::Rect(2, 2, 4, 4), nullptr);
    engine::DrawQuad solid;
    // The corners go row by row and not around the outline: 0 and 1 share one horizontal edge, 2
    // and 3 the other.
    solid.corners[0] = {0, 0};
    solid.corners[1] = {8, 0};
    solid.corners[2] = {0, 8};
    solid.corners[3] = {8, 8};
    solid.color = kRed;
    list.addQuad(solid, nullptr);
    // Without this the glyph, which starts at x 8, would lie wholly outside the clip and vanish.
    list.popClip(nullptr);
    // A glyph-like coverage map: left column full, right column empty.
    const unsigned char coverage[4] = {255, 0, 255, 0};
    engine::DrawQuad glyph;
    glyph.corners[0] = {8, 0};
    glyph.corners[1] = {10, 0};
    glyph.corners[2] = {8, 2};
    glyph.corners[3] = {10, 2};
    glyph.color = Color4B(0, 255, 0, 255);
    // The quad holds a bare pointer to the map, so the array must stay alive until rasterize() has
    // run.
    glyph.coverage = coverage;
    glyph.coverageWidth = 2;
    glyph.coverageHeight = 2;
    list.addQuad(glyph, nullptr);

    Image canvas(12, 8, kBlack);
    engine::RasterOptions options;  // points are pixels, rows from the first
    options.sampling = engine::Sampling::Nearest;
    engine::rasterize(list, canvas, options);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The quad covers all 8 x 8 pixels, but only the clip's columns and rows 2..5 may be
            // painted.
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
            EXPECT_EQ(canvas.pixelAt(x, y), inside ? kRed : kBlack) << x << "," << y;
        }
    }
    // Coverage scales the quad's colour: 255 gives the full green, 0 leaves the canvas as it was.
    EXPECT_EQ(canvas.pixelAt(8, 0), Color4B(0, 255, 0, 255));
    EXPECT_EQ(canvas.pixelAt(9, 0), kBlack);
}

TEST_F(SoftwareRendererTest, ScreenshotsWriteTheLastFrameAsPng) {
    engine::SoftwareRenderer idle;
    const std::string dir = makeTempDir();
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "/shot.png";
    // A renderer that has drawn nothing has no frame to write, so the call returns false and logs
    // the reason.
    EXPECT_FALSE(idle.saveScreenshot(path));
    EXPECT_TRUE(logged("no frame drawn yet"));

    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(kRed, 5, 5));
    const Image& frame = draw(scene);
    ASSERT_TRUE(renderer->saveScreenshot(path));
    Image loaded;
    ASSERT_TRUE(loaded.loadPng(path));
    removeTempDir(dir);
    // PNG is lossless, so the reloaded picture must match the frame in every pixel. Both are in
    // memory by now, and the folder can already be gone.
    EXPECT_EQ(loaded.pixels(), frame.pixels());
}

}  // namespace
}  // namespace velmora_test
