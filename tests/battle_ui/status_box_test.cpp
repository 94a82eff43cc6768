// The dragged character's panel: where its texts and pictures stand, the copy price against the cost
// points held, the icons of the kinds it is strong and weak against, and rebuilding only for a new
// character.

#include "battle_ui/status_box.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "data/game_control.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/ui/layout.h"
#include "services/language_manager.h"
#include "strip_boxes_fixture.h"
#include "testing/scene_query.h"

namespace {

using velmora_testing::worldBounds;

const engine::Color4B kWhite(engine::Color3B::white(), 255);
const engine::Color4B kRed(engine::Color3B::red(), 255);

class StatusBoxTest : public StripBoxesTest {
  protected:
    // The base set-up runs first: it reads the profiles and loads the sheets, and placeAsStrip
    // needs its scene.
    void SetUp() override {
        StripBoxesTest::SetUp();
        box_ = StatusBox::create(engine::Size(kStripWidth, kStripHeight));
        ASSERT_NE(box_, nullptr);
        placeAsStrip(box_);
    }

    static std::string nameOf(const std::string& key) {
        return GameControl::getInstance()->student_profiles.at(key).name_primary;
    }
    // A missing text is recorded as a failure and null is returned, since ASSERT cannot be used in
    // a function that returns a value.
    engine::Label* label(const std::string& shown) const {
        engine::Label* found = labelShowing(box_, shown);
        EXPECT_NE(found, nullptr) << shown;
        return found;
    }
    // The sprites directly in the box that show small portraits, in drawing order.
    std::vector<engine::Sprite*> icons() const {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : box_->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // The scale tells icons from the other sprites: the portrait is shown at 115 / 240,
            // about 0.479, and 0.5 is exact in a float, so == is reliable. Icons drawn at another
            // scale would drop out of the list.
            if (sprite && sprite->getSpriteFrame() && sprite->getScale() == 0.5f) found.push_back(sprite);
        }
        return found;
    }

    StatusBox* box_ = nullptr;
};

TEST_F(StatusBoxTest, NamePriceCaptionsAndSkillStandInTheirPlaces) {
    box_->setStudent("tennis", 1000, 0);
    step();

    EXPECT_EQ(box_->getBackGroundColorType(), engine::Layout::BackGroundColorType::GRADIENT);
    EXPECT_EQ(box_->getBackGroundStartColor(), engine::Color3B::black());
    EXPECT_EQ(box_->getBackGroundEndColor(), engine::Color3B(117, 112, 108));
    EXPECT_EQ(box_->getBackGroundColorOpacity(), 153);
    EXPECT_EQ(velmora_testing::findAllOfType<engine::DrawNode>(box_).size(), 1u);

    const std::string font = LanguageManager::getInstance()->getFontName(FontType::Interface);
    // Positions are in the box's own coordinates. Anchor (0, 1) makes the position the text's top
    // left corner; (1, 0.5) makes it the middle of the right edge, so the skill caption and the
    // skill name both end at x = 360 whatever their width.
    const struct {
        std::string text;
        engine::Vec2 anchor;
        engine::Vec2 position;
        float size;
    } expected[] = {
        {nameOf("tennis"), {0.f, 1.f}, {156.f, 115.f}, 30.f},
        {"60", {0.f, 1.f}, {156.f, 80.f}, 20.f},
        {text("status_box_strong_against"), {0.f, 1.f}, {390.f, 115.f}, 20.f},
        {text("status_box_weak_against"), {0.f, 1.f}, {515.f, 115.f}, 20.f},
        {text("status_box_skill"), {1.f, 0.5f}, {360.f, 53.f}, 20.f},
        {profileSkillName("tennis"), {1.f, 0.5f}, {360.f, 28.f}, 20.f},
    };
    // With the counts equal and each expected text found below, no further text can be on show.
    ASSERT_EQ(shownTexts(box_).size(), std::size(expected));
    for (const auto& e : expected) {
        SCOPED_TRACE(e.text);
        engine::Label* shown = label(e.text);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getAnchorPoint(), e.anchor);
        EXPECT_EQ(shown->getPosition(), e.position);
        EXPECT_EQ(shown->getFontName(), font);
        EXPECT_FLOAT_EQ(shown->getFontSize(), e.size);
    }
    EXPECT_EQ(label(text("status_box_skill"))->getHorizontalAlignment(), engine::TextHAlignment::Right);
    EXPECT_EQ(label(profileSkillName("tennis"))->getHorizontalAlignment(), engine::TextHAlignment::Right);

    // The checks below rely on the search order: background first, then the portrait. Icons of the
    // kinds may follow, hence at least two and not exactly two.
    std::vector<engine::Sprite*> sprites = velmora_testing::findAllOfType<engine::Sprite>(box_);
    ASSERT_GE(sprites.size(), 2u);
    EXPECT_TRUE(shows(sprites[0], "Interface/status_bar_bg.png"));
    EXPECT_EQ(worldBounds(sprites[0]).getMidX(), 320.f);
    EXPECT_EQ(worldBounds(sprites[0]).getMidY(), kStripY + 65.f);
    // The 240-point portrait fits 115 x 115, centred at (78.5, 65).
    EXPECT_TRUE(shows(sprites[1], "Portraits/Medium/tennis.png"));
    const engine::Rect portrait = worldBounds(sprites[1]);
    EXPECT_FLOAT_EQ(portrait.size.width, 115.f);
    EXPECT_FLOAT_EQ(portrait.size.height, 115.f);
    EXPECT_FLOAT_EQ(portrait.getMidX(), 78.5f);
    EXPECT_FLOAT_EQ(portrait.getMidY(), kStripY + 65.f);
}

TEST_F(StatusBoxTest, ThePriceIsTheCopyCostAfterTheGloveAndRedWhenItCannotBePaid) {
    // Tennis copies for 60; a glove charge takes 15% off, and the price is truncated: 51.
    Student::cost_multiplier = 0.85f;
    // 50 is one point short and 51 is exactly enough, so holding just the price counts as payable.
    // The order takes the same box from red to white, back to red and to white again, so a colour
    // left over from the last call would be caught.
    const struct {
        int cost;
        engine::Color4B colour;
    } rows[] = {{50, kRed}, {51, kWhite}, {0, kRed}, {400, kWhite}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cost);
        box_->setStudent("tennis", row.cost, 0);
        engine::Label* price = label("51");
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->getTextColor(), row.colour);
    }
}

TEST_F(StatusBoxTest, IconsOfTheKindsFillTwoColumnsUnderTheirCaption) {
    // Miriota is strong against the six bosses and weak against nothing.
    box_->setStudent("miriota", 0, 0);
    std::vector<engine::Sprite*> shown = icons();
    ASSERT_EQ(shown.size(), 6u);
    // 50-point icons, 10 apart sideways and 2 apart downwards, row by row.
    const engine::Vec2 corners[] = {{390.f, 90.f}, {450.f, 90.f},  {390.f, 38.f},
                                    {450.f, 38.f}, {390.f, -14.f}, {450.f, -14.f}};
    // Columns are 50 + 10 = 60 apart and rows 50 + 2 = 52: icon 3 is in the second column of the
    // second row, at (390 + 60, 90 - 52) = (450, 38). Picture numbers start at 1, so icon 0 shows
    // mini_boss_1.
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shows(shown[i], "Portraits/Small/mini_boss_" + std::to_string(i + 1) + ".png"));
        EXPECT_EQ(shown[i]->getAnchorPoint(), engine::Vec2(0.f, 1.f));
        EXPECT_EQ(shown[i]->getPosition(), corners[i]);
    }

    // The third row falls below the panel, which shows only what lies inside it.
    EXPECT_TRUE(box_->isClippingEnabled());
    // The last icon's top is at -14 in the box, 180 - 14 = 166 in the world, already under the
    // strip's bottom edge at 180.
    EXPECT_LT(worldBounds(shown[5]).getMinY(), kStripY);

    // Umehara: one kind under each caption.
    box_->setStudent("umehara", 0, 0);
    // The list is read again because the old pointers belong to the previous character; a count of
    // two shows that its six icons have gone.
    shown = icons();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shows(shown[0], "Portraits/Small/normal.png"));
    EXPECT_EQ(shown[0]->getPosition(), engine::Vec2(390.f, 90.f));
    EXPECT_TRUE(shows(shown[1], "Portraits/Small/football.png"));
    EXPECT_EQ(shown[1]->getPosition(), engine::Vec2(515.f, 90.f));
}

TEST_F(StatusBoxTest, TheCharacterIsRebuiltOnlyForANewKeyWhileThePriceFollowsEveryCall) {
    box_->setStudent("umehara", 100, 0);
    // Kept as pointers, so the comparison after the next call asks for the very same sprites, not
    // for equal pictures.
    const std::vector<engine::Sprite*> first = icons();
    // The box logs this line once for each rebuild, which makes its count a rebuild counter. It is
    // asserted here so that the later counts have a known start.
    ASSERT_EQ(log_.countContaining("Skill WIDTH: "), 1);

    // Dragging on: the same character with fewer points.
    box_->setStudent("umehara", 10, 0);
    EXPECT_EQ(icons(), first);
    EXPECT_EQ(log_.countContaining("Skill WIDTH: "), 1);
    EXPECT_EQ(label("50")->getTextColor(), kRed);

    box_->setStudent("tennis", 100, 0);
    EXPECT_EQ(log_.countContaining("Skill WIDTH: "), 2);
    EXPECT_EQ(shownTexts(box_).size(), 6u);
    EXPECT_NE(labelShowing(box_, nameOf("tennis")), nullptr);
    EXPECT_EQ(labelShowing(box_, nameOf("umehara")), nullptr);
    EXPECT_TRUE(shows(icons()[0], "Portraits/Small/runner.png"));
    EXPECT_EQ(label("60")->getTextColor(), kWhite);
}

TEST_F(StatusBoxTest, ALongSkillNameIsScaledDownTo200) {
    // The name is changed before setStudent because the box reads it when it builds the character,
    // and a repeated key builds nothing.
    GameControl::getInstance()->student_profiles["tennis"].skill_name = "An Extraordinarily Long Tennis Move";
    box_->setStudent("tennis", 0, 0);
    engine::Label* name = label("An Extraordinarily Long Tennis Move");
    ASSERT_NE(name, nullptr);
    // The name's width at full size, in the shipped font.
    EXPECT_TRUE(log_.contains("Skill WIDTH: 339.819672"));
    EXPECT_LT(name->getScaleX(), 1.f);
    EXPECT_NEAR(shownWidth(name), 200.f, 0.01f);
    // Right-aligned: it still ends at the caption's right edge.
    EXPECT_NEAR(worldBounds(name).getMaxX(), 360.f, 0.01f);

    box_->setStudent("umehara", 0, 0);
    // The shrinking must not carry over to the next name, which fits and is drawn at full size.
    EXPECT_FLOAT_EQ(label(profileSkillName("umehara"))->getScaleX(), 1.f);
}

}  // namespace
