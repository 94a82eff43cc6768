// Nine-slice sprites: how the picture is cut and where the slices are drawn.

#include "services/engine/scene/sprite_scale9.h"

#include <vector>

#include "services/engine/render/draw_list.h"
#include "support/sprite_assets_test.h"

namespace {

using engine::DrawList;
using engine::DrawQuad;
using engine::Rect;
using engine::Scale9Sprite;
using engine::Size;
using engine::Vec2;
using velmora_test::LogCapture;

constexpr const char* kPicture = "test/test_picture.png";  // 33 x 17

// Each quad as its drawn rectangle (lower-left corner and size) and its texture rectangle.
struct Slice {
    // Measured upwards from the sprite's lower-left corner, while the texture rectangle counts
    // down from the top of the picture. The top row is therefore drawn at y 75 but cut at y 0.
    Rect drawn;
    Rect texture;
};

// Draws with the identity transform, so the rectangles come out in the sprite's own coordinates
// whatever its anchor or position. Corner 0 is the lower left and corner 3 the upper right, and
// their difference gives the size.
std::vector<Slice> slicesOf(const Scale9Sprite& sprite) {
    DrawList list;
    sprite.draw(list, engine::AffineTransform());
    std::vector<Slice> slices;
    for (const DrawList::Command& command : list.getCommands()) {
        const DrawQuad& q = command.quad;
        slices.push_back(
            {Rect(q.corners[0], Size(q.corners[3].x - q.corners[0].x, q.corners[3].y - q.corners[0].y)),
             q.textureRect});
    }
    return slices;
}

using Scale9Test = velmora_test::SpriteAssetsTest;

// The insets cut the 33 x 17 picture into columns of 10, 13 and 10 and rows of 5, 7 and 5. At 200
// x 80 the corners keep 10 x 5, so the centre gets 200 - 20 = 180 by 80 - 10 = 70.
TEST_F(Scale9Test, CornersKeepTheirSizeEdgesAndCentreStretch) {
    Scale9Sprite* sprite = Scale9Sprite::create(kPicture, Rect(10, 5, 13, 7));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getContentSize(), Size(33, 17));
    sprite->setPreferredSize(Size(200, 80));
    const std::vector<Slice> slices = slicesOf(*sprite);
    // Picture rows from the top are drawn from the top down.
    const std::vector<Slice> expected = {
        {{0, 75, 10, 5}, {0, 0, 10, 5}},    {{10, 75, 180, 5}, {10, 0, 13, 5}},
        {{190, 75, 10, 5}, {23, 0, 10, 5}}, {{0, 5, 10, 70}, {0, 5, 10, 7}},
        {{10, 5, 180, 70}, {10, 5, 13, 7}}, {{190, 5, 10, 70}, {23, 5, 10, 7}},
        {{0, 0, 10, 5}, {0, 12, 10, 5}},    {{10, 0, 180, 5}, {10, 12, 13, 5}},
        {{190, 0, 10, 5}, {23, 12, 10, 5}},
    };
    ASSERT_EQ(slices.size(), expected.size());
    for (size_t i = 0; i < slices.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(slices[i].drawn, expected[i].drawn);
        EXPECT_EQ(slices[i].texture, expected[i].texture);
    }
}

TEST_F(Scale9Test, CapsShrinkWhenTheSizeIsSmallerThanBoth) {
    Scale9Sprite* sprite = Scale9Sprite::create(kPicture, Rect(10, 5, 13, 7));
    // The caps need 20 x 10 but only 15 x 8 is given, so they shrink to 10 * 15 / 20 = 7.5 and 5 *
    // 8 / 10 = 4, with nothing left between them.
    sprite->setPreferredSize(Size(15, 8));
    const std::vector<Slice> slices = slicesOf(*sprite);
    // Only the four corners remain, each taking half of each side.
    ASSERT_EQ(slices.size(), 4u);
    EXPECT_EQ(slices[0].drawn, Rect(0, 4, 7.5f, 4));
    EXPECT_EQ(slices[1].drawn, Rect(7.5f, 4, 7.5f, 4));
    EXPECT_EQ(slices[3].drawn, Rect(7.5f, 0, 7.5f, 4));
    // The cut is still the full 10 x 5 corner: a shrunken cap is squeezed, not cropped.
    EXPECT_EQ(slices[3].texture, Rect(23, 12, 10, 5));
}

TEST_F(Scale9Test, DefaultInsetsAreTheMiddleThird) {
    Scale9Sprite* sprite = Scale9Sprite::create(kPicture);
    EXPECT_EQ(sprite->getCapInsets(), Rect(11, 17 / 3.f, 11, 17 / 3.f));
    LogCapture logs;
    // 30 + 10 = 40 reaches past the picture's width of 33, so the call is refused with a log line
    // and the earlier insets stay.
    sprite->setCapInsets(Rect(30, 0, 10, 5));
    EXPECT_TRUE(logs.contains("Scale9Sprite:"));
    EXPECT_EQ(sprite->getCapInsets(), Rect(11, 17 / 3.f, 11, 17 / 3.f));
}

TEST_F(Scale9Test, FromSheetFramesRotatedOnesIncluded) {
    loadTestSheet();
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrameName("test_b.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getOriginalSize(), Size(100, 20));
    EXPECT_EQ(slicesOf(*sprite).size(), 9u);

    // Displayed 30 x 12, stored turned clockwise as 12 x 30 at (5, 6).
    engine::SpriteFrame* rotated = engine::SpriteFrame::create(
        frame("test_b.png")->getTexture(), Rect(5, 6, 30, 12), true, Vec2(), Size(30, 12));
    // In the stored region the displayed top edge is the right side. The top-left cap, 10 x 4, is
    // thus found at x 5 + 12 - 4 = 13, y 6, and the bottom-right one at x 5, y 6 + 20 = 26. The
    // rectangles keep the displayed width and height although the stored pixels are turned.
    Scale9Sprite* turned = Scale9Sprite::createWithSpriteFrame(rotated, Rect(10, 4, 10, 4));
    const std::vector<Slice> slices = slicesOf(*turned);
    ASSERT_EQ(slices.size(), 9u);
    EXPECT_EQ(slices[0].texture, Rect(13, 6, 10, 4));  // top-left: the stored region's top-right
    EXPECT_EQ(slices[8].texture, Rect(5, 26, 10, 4));  // bottom-right: its bottom-left

    LogCapture logs;
    // A name that cannot be found gives null from both ways of creating; the log line is checked
    // for the frame name only.
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("Interface/none.png"), nullptr);
    EXPECT_TRUE(logs.contains("Scale9Sprite:"));
    EXPECT_EQ(Scale9Sprite::create("Interface/none.png"), nullptr);
}

}  // namespace
