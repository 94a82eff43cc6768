/*
 * Checks the pixels a RenderTarget holds after its passes, both straight from its canvas and as
 * its sprite shows them in a rendered frame. A pass runs from begin() or beginWithClear() to
 * end(), with visit() calls between them adding nodes; outside a pass those calls change nothing
 * and are logged. Canvas row 0 is the bottom of the drawn scene, which explains the expected rows
 * throughout.
 */
#include "services/engine/render/render_target.h"

#include "render_fixture.h"
#include "services/engine/render/software_renderer.h"
#include "services/engine/scene/layer_color.h"
#include "services/engine/scene/sprite.h"

namespace velmora_test {
namespace {

using engine::Image;
using engine::RenderTarget;

using RenderTargetTest = RenderTest;

TEST_F(RenderTargetTest, OneNodeVisitedAtMovedPositionsStaysInTheCanvasUpsideDown) {
    engine::RefPtr<RenderTarget> target(RenderTarget::create(12, 6));
    ASSERT_TRUE(target);
    engine::RefPtr<engine::LayerColor> dot(engine::LayerColor::create(kRed, 2, 2));
    target->begin();
    for (int i = 0; i < 3; ++i) {
        // Each visit must capture the position of that moment: the dot lands on columns 0-1, 4-5
        // and 8-9, the columns where x % 4 < 2.
        dot->setPosition(4.f * i, 0.f);  // along the canvas's bottom edge
        target->visit(*dot);
    }
    target->end();

    // The bottom of the canvas is the picture's first rows.
    const Image& canvas = target->getImage();
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool dotHere = y < 2 && x % 4 < 2;
            EXPECT_EQ(canvas.pixelAt(x, y), dotHere ? kRed : kClear) << x << "," << y;
        }
    }

    // A later pass adds to what is there; beginWithClear starts over.
    dot->setPosition(0, 4);
    target->begin();
    target->visit(*dot);
    target->end();
    EXPECT_EQ(target->getImage().pixelAt(0, 0), kRed);
    // At y = 4 the dot covers canvas rows 4 and 5, counted from the bottom.
    EXPECT_EQ(target->getImage().pixelAt(0, 5), kRed);
    target->beginWithClear(kClear);
    target->end();
    EXPECT_EQ(target->getImage().pixelAt(0, 0), kClear);
}

TEST_F(RenderTargetTest, ItsSpriteShowsTheCanvasUpsideDownUntilFlipped) {
    engine::RefPtr<RenderTarget> target(RenderTarget::create(8, 8));
    engine::RefPtr<engine::LayerColor> mark(
        engine::LayerColor::create(kRed, 8, 2));  // the canvas's bottom strip
    target->begin();
    target->visit(*mark);
    target->end();
    engine::Sprite* sprite = target->getSprite();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(8, 8));

    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "flipped" : "as it comes");
        sprite->setFlippedY(flipped);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(target.get());
        auto* renderer = runOneFrame(scene, std::make_unique<engine::SoftwareRenderer>());
        const Image& frame = renderer->getLastFrame();
        // The target sits at the design's lower left: frame rows 56..63.
        const int redRowTop = flipped ? 62 : 56;
        for (int y = 56; y < 64; ++y) {
            const bool red = y >= redRowTop && y < redRowTop + 2;
            EXPECT_EQ(frame.pixelAt(3, y), red ? kRed : kBlack) << y;
        }
        // The target is used again in the next round, so it must leave this scene before it can
        // join another. Destroying the director also ends the renderer it keeps, and `frame` with
        // it, so the pixels are checked before this.
        target->removeFromParentAndCleanup(false);
        engine::Director::destroyInstance();
        useView(64, 64, 64, 64);
    }
}

TEST_F(RenderTargetTest, RefusesBadSizesAndMisplacedCalls) {
    EXPECT_EQ(RenderTarget::create(0, 5), nullptr);
    EXPECT_EQ(RenderTarget::create(5, Image::kMaxSide + 1), nullptr);
    EXPECT_TRUE(logged("RenderTarget: size 0 x 5 refused"));

    engine::RefPtr<RenderTarget> target(RenderTarget::create(4, 4));
    engine::RefPtr<engine::LayerColor> layer(engine::LayerColor::create(kRed, 4, 4));
    target->visit(*layer);
    target->end();
    EXPECT_TRUE(logged("visit() outside a pass is ignored"));
    EXPECT_TRUE(logged("end() without begin() is ignored"));
    // The misplaced visit drew nothing, and the canvas can be read although no pass ever ran.
    EXPECT_EQ(target->getImage().pixelAt(1, 1), kClear);
}

}  // namespace
}  // namespace velmora_test
