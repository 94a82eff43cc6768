// Sprites: creation, frames and content size, and the quad a sprite draws.

#include "services/engine/scene/sprite.h"

#include <string>

#include "services/engine/render/draw_list.h"
#include "services/engine/render/program_state.h"
#include "support/sprite_assets_test.h"

namespace {

using engine::BlendMode;
using engine::DrawList;
using engine::DrawQuad;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrame;
using engine::Vec2;
using velmora_test::LogCapture;

// Fixture with the test sheet loaded. Most tests build a sprite, call draw directly through drawn
// and check the recorded command, so no frame has to be rendered.
class SpriteTest : public velmora_test::SpriteAssetsTest {
  protected:
    void SetUp() override {
        SpriteAssetsTest::SetUp();
        loadTestSheet();
    }

    // The commands the sprite draws, with its world transform.
    static DrawList drawn(const Sprite& sprite) {
        DrawList list;
        // The world transform includes those of the parents, so the corners come out in world
        // coordinates.
        sprite.draw(list, sprite.getNodeToWorldTransform());
        return list;
    }

    static void expectCorners(const DrawQuad& quad, Vec2 lowerLeft, Vec2 lowerRight, Vec2 upperLeft,
                              Vec2 upperRight) {
        // The same order as DrawQuad::corners: lower left, lower right, upper left, upper right.
        // The comparison allows 1e-4 because a rotation does not give exact values.
        const Vec2 expected[4] = {lowerLeft, lowerRight, upperLeft, upperRight};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(quad.corners[i].x, expected[i].x, 1e-4);
            EXPECT_NEAR(quad.corners[i].y, expected[i].y, 1e-4);
        }
    }
};

TEST_F(SpriteTest, ContentSizeFollowsTheFrame) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("test_a.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    struct Case {
        // The sprite starts as test_a and the sizes differ from one case to the next, so a size
        // left over from the previous frame would be noticed.
        const char* name;
        Size size;
    } const cases[] = {{"test_b.png", {100, 20}}, {"test_c.png", {64, 64}}, {"test_a.png", {40, 30}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sprite->setSpriteFrame(c.name);
        // Compares objects, not just pictures: setting a frame by name must use the very frame
        // that the cache hands out.
        EXPECT_EQ(sprite->getSpriteFrame(), frame(c.name));
        EXPECT_EQ(sprite->getContentSize(), c.size);
    }
    sprite->setSpriteFrame(frame("test_c.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(64, 64));
    // Setting the rectangle directly also changes the content size, although no new frame was
    // named.
    sprite->setTextureRect(Rect(1, 2, 12, 7));
    EXPECT_EQ(sprite->getContentSize(), Size(12, 7));
    EXPECT_EQ(sprite->getTextureRect(), Rect(1, 2, 12, 7));
}

TEST_F(SpriteTest, MissingFramesAreRefusedAndLogged) {
    LogCapture logs;
    EXPECT_EQ(Sprite::createWithSpriteFrameName("Others/effects/none.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    Sprite* sprite = Sprite::createWithSpriteFrameName("test_b.png");
    sprite->setSpriteFrame("Others/effects/none.png");
    // The cast picks the overload that takes a frame; a bare nullptr could also stand for a name.
    sprite->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
    // Both refused calls must leave the earlier frame and its size as they were.
    EXPECT_EQ(sprite->getSpriteFrame(), frame("test_b.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(100, 20));
    // One line for each refusal: two failed creations and two failed changes.
    EXPECT_EQ(logs.lines.size(), 4u);
}

TEST_F(SpriteTest, PictureFiles) {
    Sprite* sprite = Sprite::create("test/test_picture.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(33, 17));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 33, 17));
    Sprite* part = Sprite::create("test/test_picture.png", Rect(3, 4, 10, 5));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(10, 5));
    // Two sprites from one picture file share its texture, even when one of them shows only a
    // part.
    EXPECT_EQ(part->getTexture(), sprite->getTexture());

    // Numbered pictures are probed until one is missing: that ends quietly.
    LogCapture logs;
    EXPECT_EQ(Sprite::create("test/no_such_picture_0.png"), nullptr);
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(SpriteTest, KeepsItsFrameWhenTheCachesAreEmptied) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("test_c.png");
    scene_->addChild(sprite);
    // With both caches emptied, the sprite can no longer count on them to keep its frame or its
    // texture alive.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    // Runs a frame before the checks, so they see the sprite as it is after the loop has gone on
    // without the caches.
    step();
    ASSERT_NE(sprite->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(64, 64));
    const DrawList list = drawn(*sprite);
    ASSERT_EQ(list.getCommands().size(), 1u);
    ASSERT_NE(list.getCommands()[0].quad.texture, nullptr);
    // The texture must still have its image, not merely exist as an object.
    EXPECT_NE(list.getCommands()[0].quad.texture->getImage(), nullptr);
}

// Nothing is drawn in two different cases: when there is no frame yet, and when there is one but
// the opacity is 0.
TEST_F(SpriteTest, EmptySpriteDrawsNothingUntilGivenAFrame) {
    Sprite* sprite = Sprite::create();
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size());
    EXPECT_TRUE(drawn(*sprite).getCommands().empty());
    sprite->setSpriteFrame("test_a.png");
    EXPECT_EQ(drawn(*sprite).getCommands().size(), 1u);
    sprite->setOpacity(0);
    EXPECT_TRUE(drawn(*sprite).getCommands().empty());
}

// The frame is 40 x 30. Centred at (100, 200) it starts at 100 - 20 = 80 and 200 - 15 = 185. At
// scale 2 from the corner (10, 20) it reaches 10 + 80 = 90 and 20 + 60 = 80.
TEST_F(SpriteTest, QuadCornersFollowAnchorScaleRotationAndFlip) {
    struct Case {
        const char* what;
        Vec2 anchor;
        Vec2 position;
        float scale;
        float rotation;
        bool flipX, flipY;
        // The corners are named by their place in the unturned picture. A clockwise quarter turn
        // takes (x, y) to (y, -x), so the lower left at (-20, -15) ends up at (-15, 20), above and
        // to the left of the centre.
        Vec2 ll, lr, ul, ur;
    } const cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {100, 200},
         1,
         0,
         false,
         false,
         {80, 185},
         {120, 185},
         {80, 215},
         {120, 215}},
        {"corner anchor, scaled",
         {0, 0},
         {10, 20},
         2,
         0,
         false,
         false,
         {10, 20},
         {90, 20},
         {10, 80},
         {90, 80}},
        {"quarter turn clockwise",
         {0.5f, 0.5f},
         {0, 0},
         1,
         90,
         false,
         false,
         {-15, 20},
         {-15, -20},
         {15, 20},
         {15, -20}},
        // Flips mirror the picture inside the same corners.
        {"flipped", {1, 0}, {0, 0}, 1, 0, true, true, {-40, 0}, {0, 0}, {-40, 30}, {0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new sprite for each case, so no scale, turn or flip carries over into the next one.
        Sprite* sprite = Sprite::createWithSpriteFrameName("test_a.png");
        sprite->setAnchorPoint(c.anchor);
        sprite->setPosition(c.position);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        const DrawList list = drawn(*sprite);
        ASSERT_EQ(list.getCommands().size(), 1u);
        const DrawQuad& quad = list.getCommands()[0].quad;
        expectCorners(quad, c.ll, c.lr, c.ul, c.ur);
        // Flips travel as flags on the quad and leave the corners alone, so whoever draws the quad
        // has to apply them to the texture.
        EXPECT_EQ(quad.flipX, c.flipX);
        EXPECT_EQ(quad.flipY, c.flipY);
        // The command points back to the sprite that issued it.
        EXPECT_EQ(list.getCommands()[0].source, sprite);
    }
}

// The parent halves the 100 x 20 frame and moves it to (50, 50), so the quad spans 50 to 100
// across and 50 to 60 up. The colour is the sprite's own, while the alpha of 100 comes down from
// the parent.
TEST_F(SpriteTest, QuadCarriesTextureColourBlendAndProgram) {
    engine::Node* parent = engine::Node::create();
    parent->setPosition(50, 50);
    parent->setScale(0.5f);
    parent->setOpacity(100);
    // Without this the parent's opacity would stay with the parent and the quad's alpha would not
    // be 100.
    parent->setCascadeOpacityEnabled(true);
    scene_->addChild(parent);
    Sprite* sprite = Sprite::createWithSpriteFrameName("test_b.png");
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setColor(engine::Color3B(10, 20, 30));
    parent->addChild(sprite);
    // The shaders do nothing, because the test only asks whether this same state object arrives on
    // the quad.
    engine::ProgramState* state = engine::ProgramState::create(
        engine::ShaderProgram::createWithSources("void main() {}", "void main() {}"));
    sprite->setProgramState(state);

    DrawList list = drawn(*sprite);
    ASSERT_EQ(list.getCommands().size(), 1u);
    const DrawQuad& quad = list.getCommands()[0].quad;
    expectCorners(quad, {50, 50}, {100, 50}, {50, 60}, {100, 60});
    EXPECT_EQ(quad.texture, frame("test_b.png")->getTexture());
    EXPECT_EQ(quad.textureRect, frame("test_b.png")->getRect());
    EXPECT_FALSE(quad.rotated);
    EXPECT_EQ(quad.color, engine::Color4B(10, 20, 30, 100));
    // PNG pictures hold straight alpha.
    EXPECT_EQ(quad.blend, BlendMode::NonPremultiplied);
    EXPECT_EQ(quad.programState, state);

    // A blend mode set by hand must win over the one chosen from the texture.
    sprite->setBlendFunc(BlendMode::Additive);
    list = drawn(*sprite);
    EXPECT_EQ(list.getCommands()[0].quad.blend, BlendMode::Additive);

    engine::Texture2D* premultiplied = engine::Texture2D::createWithImage(engine::Image(4, 4), true);
    // A texture flagged as premultiplied gives its sprite the matching blend mode without any call
    // to setBlendFunc.
    EXPECT_EQ(Sprite::createWithTexture(premultiplied)->getBlendFunc(), BlendMode::Premultiplied);
}

// The 10 x 10 cut sits in a 20 x 20 picture, its centre moved by (2, -3) from the middle. The
// lower left is thus 10 + 2 - 5 = 7 and 10 - 3 - 5 = 2. The content size stays at the full 20 x
// 20.
TEST_F(SpriteTest, TrimmedFrameSitsAtItsOffsetMirroredByFlips) {
    SpriteFrame* trimmed = SpriteFrame::create(frame("test_a.png")->getTexture(), Rect(0, 0, 10, 10), true,
                                               Vec2(2, -3), Size(20, 20));
    Sprite* sprite = Sprite::createWithSpriteFrame(trimmed);
    sprite->setAnchorPoint(Vec2(0, 0));
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
    DrawList list = drawn(*sprite);
    expectCorners(list.getCommands()[0].quad, {7, 2}, {17, 2}, {7, 12}, {17, 12});
    EXPECT_TRUE(list.getCommands()[0].quad.rotated);
    // Both flips turn the offset into (-2, 3), so the corner moves to 10 - 2 - 5 = 3 and 10 + 3 -
    // 5 = 8. Mirroring the texture alone would leave the trimmed part in the wrong place.
    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    list = drawn(*sprite);
    expectCorners(list.getCommands()[0].quad, {3, 8}, {13, 8}, {3, 18}, {13, 18});
}

}  // namespace
