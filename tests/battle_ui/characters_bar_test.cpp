/*
 * Checks the characters bar by what it puts on a running scene: its boxes, portraits, cost gauges
 * and answers to touches. makeBar builds a bar from a list of characters and the balance in cost_,
 * and the helpers then pick out a box's sprites and gauge nodes and turn the drawn triangles into
 * world extents. The balance is shared state: a test changes cost_ in place and calls updateCost
 * before it expects the gauges to follow. Box tags and pressed characters count from 1, while
 * setEnabledForCharacter counts from 0.
 */
#include "battle_ui/characters_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bars_fixture.h"
#include "services/engine/core/value.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/layout.h"
#include "testing/scene_query.h"

namespace {

// The fill is blue once the balance covers the copy cost and red while it falls short.
const engine::Color4F kBlue{0.f, 0.f, 1.f, 1.f};
const engine::Color4F kRed{1.f, 0.f, 0.f, 1.f};

// What a gauge node draws, in world points: its extent along the bar and its one colour.
struct Stroke {
    // False when the node holds no triangles; the extents are then just their zero defaults and
    // say nothing about a position.
    bool drawn = false;
    float left = 0.f;
    float right = 0.f;
    float bottom = 0.f;
    float top = 0.f;
    engine::Color4F colour;
};

// Gives the bounding box of the node's triangles. World points let the tests compare gauges in
// different boxes against positions on the screen.
Stroke strokeOf(const engine::DrawNode* node) {
    Stroke stroke;
    const engine::DrawTriangles& shapes = node->getTriangles();
    for (size_t i = 0; i < shapes.vertices.size(); ++i) {
        const engine::Vec2 point = node->convertToWorldSpace(shapes.vertices[i]);
        // The first vertex seeds the extents. Starting from 0 instead would stretch a stroke at x
        // = 90 back to the screen's edge.
        if (!stroke.drawn) {
            stroke = {true, point.x, point.x, point.y, point.y, shapes.colors[i]};
            continue;
        }
        stroke.left = std::min(stroke.left, point.x);
        stroke.right = std::max(stroke.right, point.x);
        stroke.bottom = std::min(stroke.bottom, point.y);
        stroke.top = std::max(stroke.top, point.y);
        EXPECT_EQ(shapes.colors[i], stroke.colour) << "a gauge part is drawn in one colour";
    }
    return stroke;
}

class CharactersBarTest : public BarsTest {
  protected:
    // The bar works from cost_ itself, so a later assignment to it is what updateCost reads. The
    // result can be null, so callers assert on it before use.
    CharactersBar* makeBar(const std::vector<CharBoxInfo>& boxes) {
        return show(CharactersBar::create(boxes, cost_));
    }

    // The bar's children also include its background sprite, which the cast filters out. The boxes
    // keep the order of the character list.
    static std::vector<engine::Layout*> boxesOf(CharactersBar* bar) {
        std::vector<engine::Layout*> boxes;
        for (engine::Node* child : bar->getChildren()) {
            if (auto* box = dynamic_cast<engine::Layout*>(child)) boxes.push_back(box);
        }
        return boxes;
    }
    // In a box: its frame, its portrait, and its gauge's outline, background and fill, in that order.
    static std::vector<engine::Sprite*> picturesOf(engine::Layout* box) {
        return velmora_testing::findAllOfType<engine::Sprite>(box);
    }
    static std::vector<engine::DrawNode*> gaugeOf(engine::Layout* box) {
        return velmora_testing::findAllOfType<engine::DrawNode>(box);
    }
    // Index 0 is the box's frame. at() throws if a picture is missing, where [] would read past
    // the end.
    static engine::Sprite* portraitOf(engine::Layout* box) { return picturesOf(box).at(1); }
    // The fill's node is there even when the share is 0; it then has no triangles, and the stroke
    // comes back as not drawn.
    static Stroke fillOf(engine::Layout* box) { return strokeOf(gaugeOf(box).at(2)); }

    engine::Value cost_{0.f};
};

// The costs are picked to split at a balance of 45: the first is more than covered, the second
// exactly covered, and the third three quarters covered.
const std::vector<CharBoxInfo> kThree = {{"umehara", 30}, {"tennis", 45}, {"hara", 60}};

TEST_F(CharactersBarTest, LaysOutOneBoxPerCharacterAboveTheToolbar) {
    CharactersBar* bar = makeBar(kThree);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(velmora_testing::worldBounds(bar), engine::Rect(0.f, 90.f, 640.f, 90.f));
    auto* background = dynamic_cast<engine::Sprite*>(bar->getChildren().front());
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(shows(background, "Interface/characters_bar_bg.png"));
    EXPECT_EQ(centreOf(background), engine::Vec2(320.f, 135.f));

    const std::vector<engine::Layout*> boxes = boxesOf(bar);
    ASSERT_EQ(boxes.size(), kThree.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(kThree[i].name);
        engine::Layout* box = boxes[i];
        // Tags start at 1, which leaves 0 free to mean that no character was pressed.
        EXPECT_EQ(box->getTag(), static_cast<int>(i) + 1);
        EXPECT_EQ(velmora_testing::worldBounds(box),
                  engine::Rect(80.f * static_cast<float>(i), 90.f, 80.f, 90.f));
        EXPECT_FALSE(box->isTouchEnabled()) << "the battle's own listener takes the drags";

        const std::vector<engine::Sprite*> pictures = picturesOf(box);
        ASSERT_EQ(pictures.size(), 2u);
        engine::Sprite* boxFrame = pictures[0];
        EXPECT_TRUE(shows(boxFrame, "Interface/char_frame.png"));
        EXPECT_EQ(velmora_testing::worldBounds(boxFrame), velmora_testing::worldBounds(box));

        engine::Sprite* portrait = pictures[1];
        const std::string portraitName = "Portraits/Small/" + kThree[i].name + ".png";
        EXPECT_TRUE(shows(portrait, portraitName));
        // Scaled evenly to fit the 80 x 90 box, touching it on one side.
        const engine::Size shown = velmora_testing::worldBounds(portrait).size;
        EXPECT_LE(shown.width, 80.f + 1e-3f);
        EXPECT_LE(shown.height, 90.f + 1e-3f);
        EXPECT_TRUE(std::abs(shown.width - 80.f) < 1e-3f || std::abs(shown.height - 90.f) < 1e-3f)
            << shown.width << " x " << shown.height;
        EXPECT_EQ(portrait->getScaleX(), portrait->getScaleY());
        EXPECT_EQ(portrait->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
        // With the anchor at its top middle, the portrait hangs centred from 4 points below the
        // top of the 90-point box, whatever its scaled height.
        EXPECT_EQ(portrait->getPosition(), engine::Vec2(40.f, 86.f));
        EXPECT_EQ(portrait->getColor(), engine::Color3B::white());
    }
}

// In the first box the outline spans 5.5 to 74.5 across and 94 to 103 up, and the track 9.5 to
// 70.5 and 96 to 101. That leaves a black rim of 4 points at the ends and 2 points above and
// below. Each further box adds 80 to the horizontal values.
TEST_F(CharactersBarTest, EachGaugeHasABlackOutlineOverAGrayTrack) {
    CharactersBar* bar = makeBar(kThree);
    ASSERT_NE(bar, nullptr);
    for (engine::Layout* box : boxesOf(bar)) {
        const float boxLeft = velmora_testing::worldBounds(box).getMinX();
        const std::vector<engine::DrawNode*> gauge = gaugeOf(box);
        ASSERT_EQ(gauge.size(), 3u);
        // Round caps reach one half thickness past either end.
        const Stroke outline = strokeOf(gauge[0]);
        EXPECT_FLOAT_EQ(outline.left, boxLeft + 10.f - 4.5f);
        EXPECT_FLOAT_EQ(outline.right, boxLeft + 70.f + 4.5f);
        EXPECT_FLOAT_EQ(outline.bottom, 90.f + 4.f);
        EXPECT_FLOAT_EQ(outline.top, 90.f + 4.f + 9.f);
        EXPECT_EQ(outline.colour, (engine::Color4F{0.f, 0.f, 0.f, 1.f}));

        const Stroke track = strokeOf(gauge[1]);
        EXPECT_FLOAT_EQ(track.left, boxLeft + 12.f - 2.5f);
        EXPECT_FLOAT_EQ(track.right, boxLeft + 12.f + 56.f + 2.5f);
        EXPECT_FLOAT_EQ(track.bottom, 90.f + 4.f + 2.f);
        EXPECT_FLOAT_EQ(track.top, 90.f + 4.f + 7.f);
        EXPECT_EQ(track.colour, engine::Color4F(engine::Color4B(engine::Color3B::gray(), 255)));
        // The track shows inside the outline.
        EXPECT_GT(track.left, outline.left);
        EXPECT_LT(track.right, outline.right);
    }
}

// The share is balance / copyCost held between 0 and 1: 95.5 of 40 stays at a full track, and -12
// draws nothing. At 39.5 of 40 the fill is 55.3 points long and ends at 69.8, still red. A cost of
// 0 counts as full, even in debt, so no division by it may decide the result.
TEST_F(CharactersBarTest, TheFillCoversTheShareOfTheCopyCostTheBalanceHas) {
    struct Case {
        const char* name;
        float balance;
        int copyCost;
        float share;  // of the 56-point track; 0 draws nothing
        engine::Color4F colour;
    };
    const Case cases[] = {
        {"exactly_affordable", 40.f, 40, 1.f, kBlue},
        {"more_than_enough", 95.5f, 40, 1.f, kBlue},
        {"half_way", 20.f, 40, 0.5f, kRed},
        {"a_fraction_short", 39.5f, 40, 39.5f / 40.f, kRed},
        {"nothing", 0.f, 40, 0.f, kRed},
        {"in_debt", -12.f, 40, 0.f, kRed},
        {"free_character", 0.f, 0, 1.f, kBlue},
        {"free_character_in_debt", -5.f, 0, 1.f, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The balance is set before the bar is made, and updateCost isn't called, so this also
        // checks the gauges that a new bar draws by itself.
        cost_ = engine::Value(c.balance);
        CharactersBar* bar = makeBar({{"umehara", c.copyCost}});
        ASSERT_NE(bar, nullptr);
        engine::Layout* box = boxesOf(bar).at(0);
        const Stroke fill = fillOf(box);
        if (c.share == 0.f) {
            EXPECT_FALSE(fill.drawn);
        } else {
            ASSERT_TRUE(fill.drawn);
            EXPECT_FLOAT_EQ(fill.left, 12.f - 2.5f);
            EXPECT_FLOAT_EQ(fill.right, 12.f + 56.f * c.share + 2.5f);
            EXPECT_FLOAT_EQ(fill.bottom, 90.f + 4.f + 2.f);
            EXPECT_EQ(fill.colour, c.colour);
        }
        // Takes the bar away so that the next case's bar doesn't share the scene with it.
        bar->removeFromParent();
    }
}

TEST_F(CharactersBarTest, UpdateCostRedrawsEveryGaugeFromTheBalanceNow) {
    CharactersBar* bar = makeBar(kThree);
    ASSERT_NE(bar, nullptr);
    const std::vector<engine::Layout*> boxes = boxesOf(bar);
    for (engine::Layout* box : boxes) EXPECT_FALSE(fillOf(box).drawn);

    // The room's balance changes in place; the bar reads it when told to.
    cost_ = engine::Value(45.f);
    // Running a frame alone must not redraw the gauges; the fill stays empty until updateCost is
    // called.
    step();
    EXPECT_FALSE(fillOf(boxes[0]).drawn);
    bar->updateCost();
    struct Expected {
        float right;
        engine::Color4F colour;
    };
    // At a balance of 45 the right ends are 70.5, 150.5 and 216.5. The third fill is 56 * 45 / 60
    // = 42 points long.
    const Expected expected[] = {
        {12.f + 56.f + 2.5f, kBlue}, {92.f + 56.f + 2.5f, kBlue}, {172.f + 56.f * 45.f / 60.f + 2.5f, kRed}};
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(kThree[i].name);
        const Stroke fill = fillOf(boxes[i]);
        EXPECT_FLOAT_EQ(fill.right, expected[i].right);
        EXPECT_EQ(fill.colour, expected[i].colour);
    }

    // Spending shrinks the fills again rather than drawing over the old ones.
    cost_ = engine::Value(15.f);
    // At 15 the shares are 1/2, 1/3 and 1/4, so no character is affordable. Had the old triangles
    // stayed, the first stroke would still reach 70.5 instead of 42.5 and would mix two colours.
    bar->updateCost();
    for (engine::Layout* box : boxes) EXPECT_EQ(fillOf(box).colour, kRed);
    EXPECT_FLOAT_EQ(fillOf(boxes[0]).right, 12.f + 28.f + 2.5f);
}

TEST_F(CharactersBarTest, ATouchOnAnEnabledBoxNamesItsCharacter) {
    CharactersBar* bar = makeBar(kThree);
    ASSERT_NE(bar, nullptr);
    // The bar lets the touches through to the battle, which asks it what was under the finger.
    struct Case {
        engine::Vec2 point;
        int pressed;
    };
    // The three boxes cover x from 0 to 240 and y from 90 to 180. (239, 100) is just inside the
    // third, and (241, 135) is on the bar but past the last box. The last two points lie below and
    // above the bar.
    const Case cases[] = {
        {{40.f, 135.f}, 1},  {{1.f, 91.f}, 1},    {{120.f, 175.f}, 2}, {{239.f, 100.f}, 3},
        {{241.f, 135.f}, 0}, {{600.f, 135.f}, 0}, {{40.f, 60.f}, 0},   {{40.f, 200.f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.point.x << ", " << c.point.y << ")");
        probed_.clear();
        tap(c.point);
        // Exactly one entry shows that the bar neither swallowed the touch nor let it through
        // twice.
        ASSERT_EQ(probed_.size(), 1u);
        EXPECT_EQ(bar->getPressedCharacter(probed_.front()), c.pressed);
    }
}

TEST_F(CharactersBarTest, AGrayBoxCannotBeTaken) {
    CharactersBar* bar = makeBar(kThree);
    ASSERT_NE(bar, nullptr);
    const std::vector<engine::Layout*> boxes = boxesOf(bar);
    const engine::Vec2 second = centreOf(boxes[1]);

    // Index 1 is the second box, the one that getPressedCharacter reports as 2.
    bar->setEnabledForCharacter(1, false);
    step();
    EXPECT_EQ(portraitOf(boxes[1])->getColor(), engine::Color3B::gray());
    tap(second);
    // The tap still reaches the probe; it is the bar's answer for that point that turns to 0.
    EXPECT_EQ(bar->getPressedCharacter(probed_.back()), 0);
    // Its neighbours are untouched.
    EXPECT_EQ(bar->getPressedCharacter(centreOf(boxes[0])), 1);
    EXPECT_EQ(bar->getPressedCharacter(centreOf(boxes[2])), 3);

    bar->setEnabledForCharacter(1, true);
    EXPECT_EQ(portraitOf(boxes[1])->getColor(), engine::Color3B::white());
    tap(second);
    EXPECT_EQ(bar->getPressedCharacter(probed_.back()), 2);
}

// For three characters the valid indexes are 0 to 2, so 3 is the first one past the end. No box
// may change colour or stop answering to its own tag.
TEST_F(CharactersBarTest, IndexesOutsideTheListAreIgnored) {
    CharactersBar* bar = makeBar(kThree);
    ASSERT_NE(bar, nullptr);
    for (int index : {3, 8, -1}) bar->setEnabledForCharacter(index, false);
    for (engine::Layout* box : boxesOf(bar)) {
        EXPECT_EQ(portraitOf(box)->getColor(), engine::Color3B::white());
        EXPECT_EQ(bar->getPressedCharacter(centreOf(box)), box->getTag());
    }
}

// Eight boxes of 80 points take up the full 640, so the last one ends at the bar's right edge and
// a touch at x = 639 still belongs to it.
TEST_F(CharactersBarTest, EightBoxesFillTheBar) {
    const char* keys[] = {"shujinkou", "umehara", "tennis", "hara", "cute", "miriota", "suibu", "tsundere"};
    std::vector<CharBoxInfo> eight;
    for (const char* key : keys) eight.push_back({key, 10});
    CharactersBar* bar = makeBar(eight);
    ASSERT_NE(bar, nullptr);
    const std::vector<engine::Layout*> boxes = boxesOf(bar);
    ASSERT_EQ(boxes.size(), 8u);
    EXPECT_EQ(velmora_testing::worldBounds(boxes.front()).getMinX(), 0.f);
    EXPECT_EQ(velmora_testing::worldBounds(boxes.back()).getMaxX(), 640.f);
    EXPECT_EQ(bar->getPressedCharacter(engine::Vec2(639.f, 135.f)), 8);
}

// An empty list gives a real bar and not null. Index 0 is out of range here too, and the calls on
// the bar have to cope with having no boxes.
TEST_F(CharactersBarTest, AnEmptyListMakesAnEmptyBar) {
    CharactersBar* bar = makeBar({});
    ASSERT_NE(bar, nullptr);
    bar->updateCost();
    bar->setEnabledForCharacter(0, false);
    EXPECT_TRUE(boxesOf(bar).empty());
    EXPECT_EQ(bar->getPressedCharacter(engine::Vec2(40.f, 135.f)), 0);
}

}  // namespace
