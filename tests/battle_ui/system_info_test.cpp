/*
 * Checks two battle overlays through the scene graph: the counters along the top and the wave
 * announcement. The counters are told apart by the fixed points where they stand, so a test finds
 * a label by position, calls a setter and reads back its text or scale. The announcement is
 * checked over time: a test starts it, steps the frame loop and reads the opacity at which the
 * text is really drawn. Each test creates its own object and shows it before looking anything up.
 */
#include "battle_ui/system_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bars_fixture.h"
#include "battle_ui/spawn_label.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "testing/scene_query.h"

namespace {

class SystemInfoTest : public BarsTest {
  protected:
    // The counter label whose left end sits at that point.
    static engine::Label* counterAt(SystemInfo* info, const engine::Vec2& position) {
        for (engine::Label* label : velmora_testing::findAllOfType<engine::Label>(info)) {
            if (label->getPosition() == position) return label;
        }
        return nullptr;
    }

    static constexpr engine::Vec2 kLives{50.f, 1066.f};
    static constexpr engine::Vec2 kWave{50.f, 1031.f};
    static constexpr engine::Vec2 kCost{530.f, 1066.f};
    static constexpr engine::Vec2 kMatter{530.f, 1031.f};
};

TEST_F(SystemInfoTest, PlacesFourCountersAndTwoIconsAlongTheTop) {
    SystemInfo* info = show(SystemInfo::create());
    ASSERT_NE(info, nullptr);
    // With the panel at the origin, the counters' local points can be compared directly with the
    // icons' world bounds further down.
    EXPECT_EQ(info->getPosition(), engine::Vec2(0.f, 0.f));
    const std::vector<engine::Label*> labels = velmora_testing::findAllOfType<engine::Label>(info);
    // Four labels in all and one found at each of four different points leaves no room for a stray
    // one.
    EXPECT_EQ(labels.size(), 4u);
    for (const engine::Vec2& position : {kLives, kWave, kCost, kMatter}) {
        SCOPED_TRACE(::testing::Message() << "(" << position.x << ", " << position.y << ")");
        engine::Label* label = counterAt(info, position);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.f, 0.5f));
        EXPECT_EQ(label->getFontName(), font(FontType::Counter));
        EXPECT_EQ(label->getFontSize(), 25.f);
        EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 255, 255, 255));
        EXPECT_EQ(label->getColor(), engine::Color3B::white());
    }

    struct Icon {
        const char* picture;
        engine::Vec2 rightEnd;
    };
    const std::vector<engine::Sprite*> icons = velmora_testing::findAllOfType<engine::Sprite>(info);
    ASSERT_EQ(icons.size(), 2u);
    for (const Icon& icon : {Icon{"Interface/currency/cost_small.png", kCost},
                             Icon{"Interface/currency/exotic_matter_small.png", kMatter}}) {
        SCOPED_TRACE(icon.picture);
        const auto found = std::find_if(icons.begin(), icons.end(), [&](const engine::Sprite* sprite) {
            return shows(sprite, icon.picture);
        });
        ASSERT_NE(found, icons.end());
        // Each icon ends where its count starts.
        const engine::Rect bounds = velmora_testing::worldBounds(*found);
        EXPECT_EQ(bounds.getMaxX(), icon.rightEnd.x);
        EXPECT_EQ(bounds.getMidY(), icon.rightEnd.y);
        EXPECT_TRUE(velmora_testing::isShown(*found));
    }
}

TEST_F(SystemInfoTest, TheCountersReadWithAFullWidthColon) {
    SystemInfo* info = show(SystemInfo::create());
    ASSERT_NE(info, nullptr);
    const std::string hp = text("label_hp");
    const std::string wave = text("label_wave");
    // The expected texts below come from the same string table as the counters, so one known value
    // is pinned here to show that the table really delivers.
    ASSERT_EQ(hp, "HP");
    struct Case {
        const char* name;
        void (*set)(SystemInfo*);
        engine::Vec2 counter;
        std::string shown;
    };
    // The rows run in order on one panel. A wave past the last is capped at the total: 5 of 4
    // reads 4/4. The currency counters have no caption, only a leading space that keeps the number
    // off the icon ending at the same point.
    const Case cases[] = {
        {"lives", [](SystemInfo* i) { i->setHP(12); }, kLives, hp + "：12"},
        {"no_lives", [](SystemInfo* i) { i->setHP(0); }, kLives, hp + "：0"},
        {"wave", [](SystemInfo* i) { i->setWave(2, 4); }, kWave, wave + "：2/4"},
        {"last_wave", [](SystemInfo* i) { i->setWave(4, 4); }, kWave, wave + "：4/4"},
        {"past_the_last_wave", [](SystemInfo* i) { i->setWave(5, 4); }, kWave, wave + "：4/4"},
        {"cost", [](SystemInfo* i) { i->setCost(350); }, kCost, " 350"},
        {"matter", [](SystemInfo* i) { i->setMatter(0); }, kMatter, " 0"},
        {"much_matter", [](SystemInfo* i) { i->setMatter(12345); }, kMatter, " 12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(info);
        step();
        // The label is found by position again after each setter, so this also shows that its left
        // end has not moved.
        EXPECT_EQ(counterAt(info, c.counter)->getString(), c.shown);
    }
}

TEST_F(SystemInfoTest, ALargeCostIsDrawnSmaller) {
    SystemInfo* info = show(SystemInfo::create());
    ASSERT_NE(info, nullptr);
    engine::Label* cost = counterAt(info, kCost);
    ASSERT_NE(cost, nullptr);
    struct Case {
        int cost;
        float scale;
    };
    // Four digits keep full size and the fifth brings 0.85. Going from 10000 to 123456 and back
    // must leave 0.85: the scale is set, not multiplied, or it would sink to 0.7225. Returning to
    // 9999 must restore 1.
    for (const Case& c : {Case{9999, 1.f}, Case{10000, 0.85f}, Case{123456, 0.85f}, Case{10000, 0.85f},
                          Case{9999, 1.f}, Case{0, 1.f}}) {
        SCOPED_TRACE(c.cost);
        info->setCost(c.cost);
        EXPECT_EQ(cost->getScaleX(), c.scale);
        EXPECT_EQ(cost->getScaleY(), c.scale);
        EXPECT_EQ(cost->getString(), " " + std::to_string(c.cost));
    }
}

TEST_F(SystemInfoTest, LootFliesToJustBesideTheCurrencyCounters) {
    SystemInfo* info = show(SystemInfo::create());
    ASSERT_NE(info, nullptr);
    // Both points lie 5 left of and 5 above their counter's left end: (530 - 5, 1066 + 5) and (530
    // - 5, 1031 + 5).
    EXPECT_EQ(info->getCostLocation(), engine::Vec2(525.f, 1071.f));
    EXPECT_EQ(info->getExoticMatterLocation(), engine::Vec2(525.f, 1036.f));
    // The smaller large-cost counter does not move its end point.
    info->setCost(20000);
    EXPECT_EQ(info->getCostLocation(), engine::Vec2(525.f, 1071.f));
}

class SpawnLabelTest : public BarsTest {
  protected:
    // Has to run before textOf or shownOpacity, which search below label_.
    SpawnLabel* makeLabel() {
        label_ = show(SpawnLabel::create());
        return label_;
    }
    engine::Label* textOf() const { return velmora_testing::findFirstOfType<engine::Label>(label_); }
    // The displayed value includes what the text inherits from its parent, whose own opacity
    // starts at 0; the text's own opacity alone would not show the fade.
    uint8_t shownOpacity() const { return textOf()->getDisplayedOpacity(); }

    SpawnLabel* label_ = nullptr;
};

TEST_F(SpawnLabelTest, WaitsInvisibleInTheMiddleOfTheScreen) {
    ASSERT_NE(makeLabel(), nullptr);
    // The centre is (170 + 300 / 2, 493 + 150 / 2) = (320, 568), and the text stands at the box's
    // own middle, (150, 75).
    EXPECT_EQ(velmora_testing::worldBounds(label_), engine::Rect(170.f, 493.f, 300.f, 150.f));
    EXPECT_TRUE(label_->isCascadeOpacityEnabled());
    EXPECT_EQ(label_->getOpacity(), 0);
    engine::Label* announcement = textOf();
    ASSERT_NE(announcement, nullptr);
    EXPECT_FALSE(velmora_testing::isShown(announcement));
    EXPECT_EQ(centreOf(announcement).x, 320.f);
    EXPECT_EQ(announcement->getPosition(), engine::Vec2(150.f, 75.f));
    EXPECT_EQ(announcement->getFontName(), font(FontType::Interface));
    EXPECT_EQ(announcement->getFontSize(), 40.f);
    EXPECT_EQ(announcement->getColor(), engine::Color3B::white());
    EXPECT_EQ(announcement->getOutlineWidth(), 1.f);
    EXPECT_EQ(announcement->getOutlineColor(), engine::Color4B(0, 0, 0, 255));
    // Two seconds, longer than a whole announcement of 1.6 s, so a fade starting by itself would
    // have come and gone or still be seen.
    step(120);
    EXPECT_EQ(shownOpacity(), 0);
}

TEST_F(SpawnLabelTest, AnnouncesTheWaveFadingInHoldingAndFadingOut) {
    ASSERT_NE(makeLabel(), nullptr);
    label_->showWave(3);
    EXPECT_TRUE(log_.has("Showing wave announcement: 3"));
    EXPECT_EQ(textOf()->getString(), text("label_wave") + " 3");

    // At 60 frames a second: 0.3 s in, 1 s held, 0.3 s out.
    step(9);
    // Frame 9 of 18 is half way, about 127. One frame changes the opacity by about 14, so the
    // range allows for one frame either way.
    EXPECT_GT(shownOpacity(), 100);
    EXPECT_LT(shownOpacity(), 155);
    step(9);
    EXPECT_EQ(shownOpacity(), 255);
    EXPECT_TRUE(velmora_testing::isShown(textOf()));
    // One frame short of the 60 that are held, so the text must still be fully opaque at frame 77.
    step(59);
    EXPECT_EQ(shownOpacity(), 255);
    // One frame ends the hold and nine more are half of the fade-out; the last nine below reach
    // frame 18 + 60 + 18 = 96.
    step(10);
    EXPECT_GT(shownOpacity(), 100);
    EXPECT_LT(shownOpacity(), 155);
    step(9);
    EXPECT_EQ(shownOpacity(), 0);
    EXPECT_FALSE(velmora_testing::isShown(textOf()));
}

TEST_F(SpawnLabelTest, ANewWaveCutsTheLastAnnouncementShort) {
    ASSERT_NE(makeLabel(), nullptr);
    label_->showWave(1);
    // Half a second in, the first announcement is held.
    step(30);
    // Called at frame 30, so the second announcement is fully in at frame 48, held until 108 and
    // gone at 126. The first would have faded out from frame 78 to 96, in the middle of that hold.
    label_->showWave(2);
    EXPECT_EQ(textOf()->getString(), text("label_wave") + " 2");
    EXPECT_EQ(log_.count("Showing wave announcement: 2"), 1);
    // The first announcement's fade-out, due meanwhile, is gone: the second one is held its full time.
    step(18);
    EXPECT_EQ(shownOpacity(), 255);
    // This reaches frame 107, past the first announcement's end at 96, so a fade-out left running
    // would have brought the opacity down by now.
    step(59);
    EXPECT_EQ(shownOpacity(), 255);
    step(19);
    EXPECT_EQ(shownOpacity(), 0);
}

}  // namespace
