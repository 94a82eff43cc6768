// The boxes that list things: a pack's lines, the purchase question's lines, the stage rewards' items and
// the level-up gains.

#include <cmath>

#include "confirmation_box_fixture.h"
#include "data/game_control.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/ui/image_view.h"
#include "services/engine/ui/layout.h"

namespace {

// Shared ground for the boxes built from lists. Each test makes a box from a known list, picks out
// the panel that holds the entries and compares the entries one by one, by index, with the input.
// That works because the node search returns them in drawing order.
class ConfirmationBoxItemsTest : public ConfirmationBoxTest {
  protected:
    void SetUp() override {
        ConfirmationBoxTest::SetUp();
        // The callers of these boxes load the shop sheet first.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
            "spritemaps/ShopSpriteMap-0001.plist");
    }

    // The one panel directly in the box's content.
    static engine::Layout* innerPanel(const ConfirmationBox* box) {
        // Looks at direct children only and takes the first one whose type name is exactly
        // "Layout"; the cast rests on that match. A null result means that the box made no panel,
        // which one test below expects.
        for (engine::Node* child : box->content->getChildren()) {
            if (std::string(child->getTypeName()) == "Layout") return static_cast<engine::Layout*>(child);
        }
        return nullptr;
    }
};

TEST_F(ConfirmationBoxItemsTest, APackListHangsItsLinesFromTheTopOfAPanelSizedToThem) {
    // One line is the smallest list and three show the spacing between lines.
    for (size_t n : {1u, 3u}) {
        SCOPED_TRACE(n);
        std::vector<std::string> lines;
        for (size_t i = 0; i < n; ++i) lines.push_back(std::to_string(i + 1) + " items");
        ConfirmationBox* box = show(ConfirmationBox::createPackReceivedBox("gold", lines));

        engine::Layout* list = innerPanel(box);
        ASSERT_NE(list, nullptr);
        // Each line takes 40 points, less one for the whole list: 39 for one line, 119 for three.
        const float height = static_cast<float>(n) * 40.f - 1.f;
        EXPECT_EQ(list->getContentSize(), engine::Size(460.f, height));
        EXPECT_EQ(list->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        // Half the content's width, 480 / 2, and a third of its height, 750 / 3.
        EXPECT_EQ(list->getPosition(), engine::Vec2(240.f, 250.f));

        const std::vector<engine::Label*> labels = labelsUnder(list);
        ASSERT_EQ(labels.size(), n);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(labels[i]->getString(), lines[i]);
            EXPECT_EQ(labels[i]->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
            // The anchor is the top centre, so each text hangs down from its y. For three lines
            // the tops are at 119, 79 and 39; x is half of the panel's 460.
            EXPECT_EQ(labels[i]->getPosition(), engine::Vec2(230.f, std::trunc(height) - 40.f * i));
            EXPECT_FLOAT_EQ(labels[i]->getFontSize(), 30.f);
            EXPECT_EQ(labels[i]->getTextColor(), engine::Color4B(0, 0, 0, 255));
        }
        EXPECT_EQ(buttonsOf(box).size(), 1u);
        // Takes this box off the scene before the next round shows its own.
        box->removeFromParent();
    }
}

TEST_F(ConfirmationBoxItemsTest, APurchaseQuestionShowsTwoOrThreeLinesAroundItsBase) {
    // Big content: 750 high, so b = trunc(750 / 3 - 20) = 230.
    struct Case {
        const char* quantity;
        std::vector<std::pair<std::string, float>> lines;
    };
    // Lines stand 55 apart around the base. Without a quantity the name sits on the base at 230
    // and the price at 230 - 55 = 175. With one, the quantity takes the base and the name moves up
    // to 230 + 55 = 285.
    const Case cases[] = {
        {"", {{"Energy drink", 230.f}, {"300 GG", 175.f}}},
        {"x 3", {{"Energy drink", 285.f}, {"x 3", 230.f}, {"300 GG", 175.f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        ConfirmationBox* box = show(ConfirmationBox::createPurchaseConfirmationBox(
            "acceleration", "Energy drink", "300 GG", c.quantity));
        const std::vector<engine::Label*> labels = labelsUnder(box->content);
        // The buttons' captions are labels too, inside the buttons.
        std::vector<engine::Label*> lines;
        for (engine::Label* label : labels) {
            if (label->getParent() == box->content) lines.push_back(label);
        }
        // An empty quantity must leave no blank label behind, so the exact number of lines matters
        // as much as their places.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i]->getString(), c.lines[i].first);
            EXPECT_EQ(lines[i]->getPosition(), engine::Vec2(240.f, c.lines[i].second));
            EXPECT_EQ(lines[i]->getFontName(), box->purchaseFont);
            EXPECT_FLOAT_EQ(lines[i]->getFontSize(), 40.f);
        }
        EXPECT_NE(buttonCaptioned(box, text("shop_buy_confirm_button")), nullptr);
        EXPECT_NE(buttonCaptioned(box, text("shop_buy_cancel_button")), nullptr);
        const std::vector<engine::ImageView*> pictures =
            findAll<engine::ImageView>(box->content, "ImageView");
        ASSERT_EQ(pictures.size(), 2u);
        // The item is the second picture, so it is drawn over the first.
        EXPECT_TRUE(shows(pictures[1], "Shop/Items/acceleration.png"));
        box->removeFromParent();
    }
}

TEST_F(ConfirmationBoxItemsTest, StageRewardsStandAtTheirSpotsForTheirCount) {
    // Item panel: 432 x 450.
    const float pw = 432.f;
    // The panel is 0.9 of the content's width and 0.6 of its height: 480 * 0.9 = 432 and 750 * 0.6
    // = 450.
    const float ph = 450.f;
    struct Case {
        size_t entries;
        std::vector<engine::Vec2> spots;
    };
    // In points these are columns at x 64.8 and 324 and rows at y 112.5 and 337.5, filled left to
    // right from the lower row up.
    const std::vector<engine::Vec2> four = {{0.15f * pw, 0.25f * ph},
                                            {0.75f * pw, 0.25f * ph},
                                            {0.15f * pw, 0.75f * ph},
                                            {0.75f * pw, 0.75f * ph}};
    // One entry stands in the middle, two share the middle row, and a third goes centred above the
    // first two. There are four spots at most, so a fifth entry is expected not to be shown.
    const Case cases[] = {
        {1, {{0.5f * pw, 0.5f * ph}}},
        {2, {{0.15f * pw, 0.5f * ph}, {0.75f * pw, 0.5f * ph}}},
        {3, {{0.15f * pw, 0.25f * ph}, {0.75f * pw, 0.25f * ph}, {0.5f * pw, 0.75f * ph}}},
        {4, four},
        {5, four},
    };
    // The order matters, as each case takes the first few entries. The three-digit counts 250 and
    // 999 are second and fourth, which puts them in the right-hand column, where there is least
    // room.
    const std::vector<Loot> all = {
        {"gold", 100}, {"glove", 250}, {"time_seed", 3}, {"m27", 999}, {"container", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        const std::vector<Loot> loot(all.begin(), all.begin() + static_cast<long>(c.entries));
        ConfirmationBox* box = show(ConfirmationBox::createStageRewardsReceivedBox("Rewards", loot));

        engine::Label* title = labelWithText(box->content, "Rewards");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getPosition(), engine::Vec2(240.f, 680.f));
        EXPECT_FLOAT_EQ(title->getFontSize(), 50.f);

        engine::Layout* items = innerPanel(box);
        ASSERT_NE(items, nullptr);
        EXPECT_TRUE(nearly(items->getContentSize(), engine::Size(pw, ph)));
        EXPECT_EQ(items->getPosition(), engine::Vec2(240.f, 375.f));

        const std::vector<engine::ImageView*> pictures = findAll<engine::ImageView>(items, "ImageView");
        const std::vector<engine::Label*> counts = labelsUnder(items);
        // Compared with the number of spots, not of entries: five entries must still give four
        // pictures and four counts.
        ASSERT_EQ(pictures.size(), c.spots.size());
        ASSERT_EQ(counts.size(), c.spots.size());
        for (size_t i = 0; i < c.spots.size(); ++i) {
            EXPECT_TRUE(shows(pictures[i], "Shop/Items/" + loot[i].first + ".png")) << i;
            EXPECT_TRUE(nearly(pictures[i]->getPosition(), c.spots[i]));
            EXPECT_FLOAT_EQ(pictures[i]->getScale(), 0.8f);
            // The content size leaves out the 0.8 scale, so the count starts a little beyond the
            // picture's visible edge. A picture 100 wide is drawn 40 to each side of its spot, and
            // its count begins at 50.
            const float halfWidth = pictures[i]->getContentSize().width / 2.f;
            // A picture whose frame was not found could have no width, and the place of the count
            // would then prove nothing about the offset.
            ASSERT_GT(halfWidth, 0.f);
            EXPECT_EQ(counts[i]->getString(), std::to_string(loot[i].second));
            EXPECT_EQ(counts[i]->getAnchorPoint(), engine::Vec2(0.f, 0.5f));
            EXPECT_TRUE(
                nearly(counts[i]->getPosition(), engine::Vec2(c.spots[i].x + halfWidth, c.spots[i].y)));
        }
        EXPECT_EQ(buttonsOf(box).size(), 1u);
        EXPECT_TRUE(everythingInsideTheFrame(box)) << "three-digit counts in the right-hand column too";
        box->removeFromParent();
    }
}

TEST_F(ConfirmationBoxItemsTest, AnEmptyRewardsListShowsTheTitleAndTheButtonOnly) {
    ConfirmationBox* box = show(ConfirmationBox::createStageRewardsReceivedBox("Nothing", {}));
    EXPECT_NE(labelWithText(box->content, "Nothing"), nullptr);
    // The panel is made even for an empty list; the search reads through the pointer, so it must
    // not be null here.
    EXPECT_TRUE(findAll<engine::ImageView>(innerPanel(box), "ImageView").empty());
    ASSERT_EQ(buttonsOf(box).size(), 1u);
    // The tap closes the box, so the box is not touched after this line and only the scene is
    // asked.
    tapCentreOf(buttonsOf(box).front());
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ConfirmationBoxItemsTest, ALevelUpBoxNamesTheStudentAndListsTheGainsWithThePerkInBlue) {
    // Set before the box is made, because the title is filled in during creation.
    GameControl::getInstance()->student_profiles["umehara"].name_primary = "Umehara";
    // Starts listening before the box is made, as the lines checked at the end are logged while it
    // is built.
    velmora_test::LogCapture log;
    // Written out of key order on purpose of the check below: the map sorts by key, and both the
    // list and the log must follow that order.
    const std::map<std::string, std::string> details = {
        {"HP", "+12"}, {"PERK", "Ascension unlocked"}, {"Attack", "+3"}};
    ConfirmationBox* box = show(ConfirmationBox::createLevelUpBox("umehara", details));

    // Nothing in this test loads the poses sheet, so the box itself must have done it.
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(
        "spritemaps/PosesSpriteMap-0001.plist"));
    const std::string titleText = text("student_level_up");
    // Puts the name where the translated title has its placeholder; the 2 steps over the two
    // characters of "%s".
    const std::string expectedTitle =
        titleText.substr(0, titleText.find("%s")) + "Umehara" + titleText.substr(titleText.find("%s") + 2);
    engine::Label* title = labelWithText(box->content, expectedTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
    EXPECT_EQ(title->getPosition(), engine::Vec2(240.f, 700.f));
    EXPECT_FLOAT_EQ(title->getMaxLineWidth(), 410.f);

    const std::vector<engine::ImageView*> poses = findAll<engine::ImageView>(box->content, "ImageView");
    ASSERT_EQ(poses.size(), 1u);
    EXPECT_TRUE(shows(poses[0], "Poses/students/umehara.png"));
    // A fifth of the content's width, 480 * 0.2 = 96, at half its height.
    EXPECT_EQ(poses[0]->getPosition(), engine::Vec2(96.f, 375.f));

    engine::Layout* list = innerPanel(box);
    ASSERT_NE(list, nullptr);
    // The height holds three 30-point lines with gaps of 10 between them: 30 + 10 + 30 + 10 + 30 =
    // 110.
    EXPECT_EQ(list->getContentSize(), engine::Size(270.f, 110.f));
    EXPECT_EQ(list->getPosition(), engine::Vec2(0.66f * 480.f, 375.f));
    // An ordinary gain reads as key, colon and value in black. The PERK entry shows its value
    // alone, in blue.
    struct Line {
        std::string text;
        engine::Color4B color;
    };
    // In key order: "Attack" < "HP" < "PERK".
    const Line expected[] = {{"Attack: +3", {0, 0, 0, 255}},
                             {"HP: +12", {0, 0, 0, 255}},
                             {"Ascension unlocked", {0, 0, 255, 255}}};
    const std::vector<engine::Label*> lines = labelsUnder(list);
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->getString(), expected[i].text);
        EXPECT_EQ(lines[i]->getTextColor(), expected[i].color);
        EXPECT_EQ(lines[i]->getFontName(), box->detailFont);
        EXPECT_FLOAT_EQ(lines[i]->getFontSize(), 30.f);
        EXPECT_EQ(lines[i]->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
        // With the anchor at the top, the lines start at 110, 70 and 30, centred on half of the
        // panel's 270.
        EXPECT_EQ(lines[i]->getPosition(), engine::Vec2(135.f, 110.f - 40.f * i));
        EXPECT_EQ(lines[i]->getHorizontalAlignment(), engine::TextHAlignment::Center);
        EXPECT_EQ(lines[i]->getVerticalAlignment(), engine::TextVAlignment::Center);
    }
    std::vector<std::string> logged;
    for (const std::string& line : log.lines) {
        // Searching backwards from position 0 can only match at the start, so this keeps the lines
        // that begin with the prefix and drops other log output.
        if (line.rfind("KEY:", 0) == 0) logged.push_back(line);
    }
    // The log keeps the key of the PERK entry, although the screen leaves it out.
    EXPECT_EQ(logged, (std::vector<std::string>{"KEY:Attack - VALUE:+3", "KEY:HP - VALUE:+12",
                                                "KEY:PERK - VALUE:Ascension unlocked"}));

    const std::vector<engine::Button*> buttons = buttonsOf(box);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->getPosition(), engine::Vec2(240.f, 75.f));
}

TEST_F(ConfirmationBoxItemsTest, ALevelUpBoxWithoutDetailsOrProfileShowsTitlePoseAndButtonOnly) {
    ConfirmationBox* box = show(ConfirmationBox::createLevelUpBox("hara", {}));
    // Unlike an empty rewards list, empty details give no panel at all.
    EXPECT_EQ(innerPanel(box), nullptr);
    const std::string titleText = text("student_level_up");
    // With no name to fill in, the placeholder is simply dropped and the rest of the title stays.
    const std::string emptyName =
        titleText.substr(0, titleText.find("%s")) + titleText.substr(titleText.find("%s") + 2);
    EXPECT_NE(labelWithText(box->content, emptyName), nullptr);
    EXPECT_EQ(findAll<engine::ImageView>(box->content, "ImageView").size(), 1u);
    EXPECT_EQ(buttonsOf(box).size(), 1u);
}

}  // namespace
