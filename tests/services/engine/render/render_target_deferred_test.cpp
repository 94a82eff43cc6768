// A render target draws its passes when their pixels are first asked for: until then nothing is
// rasterised and no picture its nodes show is decoded, and what a pass draws is what its nodes showed
// at end(), whatever became of them afterwards.

#include <gtest/gtest.h>

#include "render_fixture.h"
#include "services/engine/assets/texture2d.h"
#include "services/engine/render/render_target.h"
#include "services/engine/render/software_renderer.h"
#include "services/engine/scene/layer_color.h"
#include "services/engine/scene/sprite.h"

namespace velmora_test {
namespace {

using engine::Image;
using engine::RenderTarget;
using engine::Texture2D;

using RenderTargetDeferredTest = RenderTest;

TEST_F(RenderTargetDeferredTest, APassDecodesNothingUntilItsPixelsAreAskedFor) {
    engine::RefPtr<RenderTarget> target(RenderTarget::create(40, 20));
    ASSERT_TRUE(target);
    {
        engine::RefPtr<engine::Sprite> picture(engine::Sprite::create("test/test_picture.png"));
        ASSERT_TRUE(picture);
        picture->setAnchorPoint(engine::Vec2(0.f, 0.f));
        target->begin();
        target->visit(*picture);
        target->end();
        EXPECT_FALSE(picture->getTexture()->isDecoded());
        EXPECT_FALSE(target->getSprite()->getTexture()->isDecoded());
    }
    // The sprite and the cache's hold on its texture are gone; the pass still has the picture.
    engine::AutoreleasePool::getInstance().clear();
    engine::TextureCache::getInstance()->removeAllTextures();
    const Image& canvas = target->getImage();
    Image source;
    ASSERT_TRUE(source.loadPng(assetsDir() + "/test/test_picture.png"));
    // The picture (33 x 17) stands on the canvas's bottom: its top row lands in canvas row 16, as
    // pictures come out upside down.
    EXPECT_EQ(canvas.pixelAt(5, 16), source.pixelAt(5, 0));
    EXPECT_EQ(canvas.pixelAt(5, 0), source.pixelAt(5, 16));
    EXPECT_EQ(canvas.pixelAt(35, 5), kClear);
}

TEST_F(RenderTargetDeferredTest, EachPassDrawsWhatItsNodesShowedAtItsEnd) {
    engine::RefPtr<RenderTarget> target(RenderTarget::create(8, 8));
    engine::RefPtr<engine::LayerColor> layer(engine::LayerColor::create(kRed, 8, 4));
    target->begin();
    target->visit(*layer);
    target->end();
    engine::RefPtr<Texture2D> afterFirst = target->getSprite()->getTexture();
    // Changed after the first pass: only the second pass shows it.
    layer->setColor(engine::Color3B(255, 255, 255));
    layer->setPosition(0.f, 4.f);
    target->begin();
    target->visit(*layer);
    target->end();

    EXPECT_EQ(target->getImage().pixelAt(2, 1), kRed);
    EXPECT_EQ(target->getImage().pixelAt(2, 6), kWhite);
    // The first pass's texture keeps the canvas as it stood then.
    const Image* first = afterFirst->getImage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pixelAt(2, 1), kRed);
    EXPECT_EQ(first->pixelAt(2, 6), kClear);
    // A screen shows the latest pass: the unflipped canvas at the frame's lower left (rows 56..63), its
    // first row (the canvas's bottom) on top.
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(target.get());
    auto* renderer = runOneFrame(scene, std::make_unique<engine::SoftwareRenderer>());
    EXPECT_EQ(renderer->getLastFrame().pixelAt(2, 57), kRed);
    EXPECT_EQ(renderer->getLastFrame().pixelAt(2, 62), kWhite);
}

TEST(PaintedTexture, IsPaintedOnceOnFirstRequestAndRefusesAPictureOfAnotherSize) {
    int paintings = 0;
    engine::RefPtr<Texture2D> texture(Texture2D::createPainted(3, 2, [&paintings] {
        ++paintings;
        return Image(3, 2, kRed);
    }));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getContentSize(), engine::Size(3, 2));
    EXPECT_FALSE(texture->isDecoded());
    EXPECT_EQ(paintings, 0);
    ASSERT_NE(texture->getImage(), nullptr);
    EXPECT_EQ(texture->getImage()->pixelAt(2, 1), kRed);
    EXPECT_EQ(paintings, 1);

    std::vector<std::string> lines;
    engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(Texture2D::createPainted(0, 2, [] { return Image(1, 1); }), nullptr);
    engine::RefPtr<Texture2D> wrong(Texture2D::createPainted(4, 4, [] { return Image(2, 2); }));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->getImage(), nullptr);
    EXPECT_EQ(wrong->getImage(), nullptr);
    engine::AutoreleasePool::getInstance().clear();
    engine::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Texture2D: cannot paint a 0 x 2 picture");
    EXPECT_EQ(lines[1], "Texture2D: a painted picture of 2 x 2 was made for a 4 x 4 texture");
}

}  // namespace
}  // namespace velmora_test
