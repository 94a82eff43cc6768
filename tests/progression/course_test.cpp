// The stage map's cards as a player sees them: pictures, titles, stamina cost, lock and stars by state,
// the zombie path picture, and taps (a tap calls back, a drag of the list does not).

#include "progression/course.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "data/game_control.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/ref.h"
#include "services/engine/render/render_target.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/list_view.h"
#include "services/language_manager.h"
#include "services/text_placeholders.h"
#include "support/test_paths.h"
#include "testing/headless_app.h"
#include "testing/scene_query.h"

namespace {

using velmora_testing::findAllOfType;
using velmora_testing::showsFrame;

// The cards' pictures are looked up by frame name, so these sheets have to be in the frame cache
// before a test builds a card.
const char* const kSheets[] = {
    "spritemaps/InterfaceSpriteMap-0001.plist", "spritemaps/StageSelectionSpriteMap-0001.plist",
    "spritemaps/StageSelectionSpriteMap-0002.plist", "spritemaps/StageSelectionSpriteMap-0003.plist"};

class CourseTest : public ::testing::Test {
  protected:
    // The first scene's callback runs during launch and does the loading there, so rules and
    // frames are ready when the test body starts. The callback is handed to the delegate before
    // the application is built around it.
    void SetUp() override {
        delegate.setFirstScene([] {
            GameControl::getInstance()->loadParameters();
            for (const char* sheet : kSheets)
                engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
            return engine::Scene::create();
        });
        velmora_testing::HeadlessOptions options;
        options.assetsFolder = velmora_test::assetsDir();
        options.writableFolder = writable.path();
        app = std::make_unique<velmora_testing::HeadlessApp>(options, &delegate);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // application that did not start.
        ASSERT_TRUE(app->launch());
    }

    // The card on the running scene with its lower-left corner at `origin`.
    Course* show(Course* card, const engine::Vec2& origin = engine::Vec2(20.f, 400.f)) {
        EXPECT_NE(card, nullptr);
        card->setPosition(origin);
        app->runningScene()->addChild(card);
        app->runFrames(1);
        return card;
    }

    // The card's own sprite showing `frame` (a child, not a part of a child), or nothing.
    static engine::Sprite* part(const Course* card, const std::string& frame) {
        // Labels and other nodes fail the cast and are passed over; the first sprite with the
        // frame is returned.
        for (engine::Node* child : card->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && showsFrame(sprite, frame)) return sprite;
        }
        return nullptr;
    }

    // Collects the text of each label below the card in the order the search finds them. Tests
    // compare whole lists, so an extra label or a changed order fails them.
    static std::vector<std::string> labelTexts(Course* card) {
        std::vector<std::string> texts;
        for (engine::Label* label : findAllOfType<engine::Label>(card)) texts.push_back(label->getString());
        return texts;
    }

    // Matches the whole text, not a part of it, and gives null when no label has it.
    static engine::Label* labelShowing(Course* card, const std::string& shown) {
        for (engine::Label* label : findAllOfType<engine::Label>(card))
            if (label->getString() == shown) return label;
        return nullptr;
    }

    // Members are destroyed in reverse order, so the application goes first, while the delegate it
    // points to and its folder still exist. Keep it declared last.
    velmora_test::TempFolder writable;
    AppDelegate delegate;
    std::unique_ptr<velmora_testing::HeadlessApp> app;
};

// The state is a plain int so that the table can also hold values outside the enum, which the test
// casts.
struct StateCase {
    int state;
    const char* stars;  // the frame the stars show afterwards
    bool lockShown;
};

}  // namespace

// Each step starts from the state the previous one left: an out-of-range value only stores itself.
TEST_F(CourseTest, EachStateShowsItsStarsAndLock) {
    Course* stage = show(Course::createStageCourse("2時間目", 2, {}));
    const std::string other = "StageSelection/Other/";
    // The order of the steps matters. 7 and -2 come while the card is locked and 6 comes after
    // five stars, so each must leave the earlier picture in place. The closing 0 shows that stars
    // can also be taken away.
    const StateCase steps[] = {
        {-1, "stars_locked.png", true}, {7, "stars_locked.png", true}, {-2, "stars_locked.png", true},
        {0, "stars0.png", false},       {1, "stars1.png", false},      {2, "stars2.png", false},
        {3, "stars3.png", false},       {4, "stars4.png", false},      {5, "stars5.png", false},
        {6, "stars5.png", false},       {0, "stars0.png", false},
    };
    // Found once and kept through the loop: the lock is hidden and shown but keeps its frame,
    // which the last check of each step confirms.
    engine::Sprite* lock = part(stage, other + "locked.png");
    ASSERT_NE(lock, nullptr);
    for (const StateCase& step : steps) {
        SCOPED_TRACE(step.state);
        stage->setCourseState(static_cast<CourseState>(step.state));
        EXPECT_EQ(static_cast<int>(stage->getCourseState()), step.state);
        // The stars are looked up again at each step because the search goes by the frame they
        // show at that moment.
        EXPECT_NE(part(stage, other + step.stars), nullptr);
        EXPECT_EQ(lock->isVisible(), step.lockShown);
        EXPECT_TRUE(showsFrame(lock, other + "locked.png"));
    }

    // A chapter card has no stars: its lock alone follows the state.
    Course* chapter = show(Course::createMangaCourse("Hara", 3, "hara"), engine::Vec2(20.f, 50.f));
    engine::Sprite* chapterLock = part(chapter, other + "locked.png");
    ASSERT_NE(chapterLock, nullptr);
    // No state has been set yet, so this is how a new chapter card starts: open, with its lock
    // hidden.
    EXPECT_FALSE(chapterLock->isVisible());
    chapter->setCourseState(CourseState::Locked);
    EXPECT_TRUE(chapterLock->isVisible());
    chapter->setCourseState(CourseState::ThreeStars);
    // A star state does not open a locked chapter; the lock goes away at Unlocked.
    EXPECT_TRUE(chapterLock->isVisible());
    chapter->setCourseState(CourseState::Unlocked);
    EXPECT_FALSE(chapterLock->isVisible());
    for (int stars = 0; stars <= 5; ++stars)
        EXPECT_EQ(part(chapter, other + "stars" + std::to_string(stars) + ".png"), nullptr);
}

TEST_F(CourseTest, AStageCardShowsItsRoomTitleCostAndPath) {
    // The card sits at (20, 400) and measures 600 x 300, so it covers x 20 to 620 and y 400 to 700
    // with its centre at (320, 550). The positions expected below follow from these numbers.
    Course* card = show(Course::createStageCourse("19時間目", 19, {{2.f, 2.f}, {2.f, 1.f}}));
    EXPECT_EQ(card->getName(), "19時間目");
    EXPECT_EQ(card->getNumber(), 19);
    EXPECT_EQ(card->getType(), CourseType::StageCourse);
    EXPECT_EQ(card->getContentSize(), engine::Size(600.f, 300.f));
    EXPECT_EQ(Course::courseContainerHeight(), 300.f);

    // The room picture and its colour (room 19: picture 18, colour 18 mod 17) span the card's width.
    engine::Sprite* room = part(card, "StageSelection/Game/room_18.png");
    engine::Sprite* colour = part(card, "StageSelection/Game/color_1.png");
    ASSERT_NE(room, nullptr);
    ASSERT_NE(colour, nullptr);
    for (engine::Sprite* picture : {room, colour}) {
        const engine::Rect bounds = velmora_testing::worldBounds(picture);
        EXPECT_FLOAT_EQ(bounds.size.width, 600.f);
        EXPECT_FLOAT_EQ(bounds.getMinX(), 20.f);
        EXPECT_FLOAT_EQ(bounds.getMinY(), 400.f);
    }
    // Higher orders are drawn later: the room picture at 10, its colour at 11, the title at 13,
    // the path at 14 and the stars at 15. Changing one of them can hide a part behind another.
    EXPECT_EQ(room->getLocalZOrder(), 10);
    EXPECT_EQ(colour->getLocalZOrder(), 11);

    engine::Sprite* titleBackground = part(card, "StageSelection/Other/game_title_bg.png");
    ASSERT_NE(titleBackground, nullptr);
    const engine::Rect backgroundBounds = velmora_testing::worldBounds(titleBackground);
    // The title strip touches the card's top edge, 400 + 300, and is centred at 20 + 600 / 2.
    EXPECT_FLOAT_EQ(backgroundBounds.getMaxY(), 700.f);
    EXPECT_FLOAT_EQ(backgroundBounds.getMidX(), 320.f);

    // The expected text is built from the language file with the room number filled in, so the
    // test does not depend on the wording of a language.
    engine::Label* title =
        labelShowing(card, fillPlaceholders(localizedText("stage_selection_game_title"), {"19"}));
    ASSERT_NE(title, nullptr) << "texts: " << ::testing::PrintToString(labelTexts(card));
    EXPECT_EQ(title->getFontSize(), 35.f);
    EXPECT_EQ(title->getFontName(), LanguageManager::getInstance()->getFontName(FontType::Interface));
    EXPECT_EQ(title->getLocalZOrder(), 13);
    const engine::Vec2 titleCentre = velmora_testing::worldCentre(title);
    EXPECT_FLOAT_EQ(titleCentre.x, 320.f);
    // The title sits 5 points above the middle of its strip.
    EXPECT_FLOAT_EQ(titleCentre.y, backgroundBounds.getMidY() + 5.f);

    // The lock, hidden on an open card, waits 10 points right of the title.
    engine::Sprite* lock = part(card, "StageSelection/Other/locked.png");
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(lock->isVisible());
    EXPECT_FLOAT_EQ(lock->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(velmora_testing::worldPosition(lock).x,
                    velmora_testing::worldBounds(title).getMaxX() + 10.f);

    // No state was set on this card, so it shows the picture for no stars, not the locked one.
    engine::Sprite* stars = part(card, "StageSelection/Other/stars0.png");
    ASSERT_NE(stars, nullptr);
    // The centre is 200 points above the card's lower edge.
    EXPECT_EQ(velmora_testing::worldCentre(stars), engine::Vec2(320.f, 600.f));
    EXPECT_EQ(stars->getLocalZOrder(), 15);

    // The cost is read from the rules by the card's name, not written here, so it can be changed
    // in the data without touching the test. A cost of 0 stops the test.
    const int cost = GameControl::getInstance()->getStaminaCost("19時間目");
    ASSERT_GT(cost, 0);
    engine::Label* costLabel =
        labelShowing(card, fillPlaceholders(localizedText("stamina_cost_format"), {std::to_string(cost)}));
    ASSERT_NE(costLabel, nullptr) << "texts: " << ::testing::PrintToString(labelTexts(card));
    EXPECT_EQ(costLabel->getFontSize(), 25.f);
    EXPECT_TRUE(velmora_testing::isShown(costLabel));

    // The path picture: a 145 x 145 picture centred 45 points below the room picture's middle.
    engine::Sprite* path = nullptr;
    // The path picture is found by its drawing order, 14, so no other child of the card may use
    // that order: the loop keeps the last match, and one that is not a sprite would give null.
    for (engine::Node* child : card->getChildren())
        if (child->getLocalZOrder() == 14) path = dynamic_cast<engine::Sprite*>(child);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(velmora_testing::worldCentre(path), engine::Vec2(320.f, 400.f + 150.f - 45.f));
    // A grid of 125 points plus a margin of 10 on each side makes 145.
    EXPECT_EQ(path->getContentSize(), engine::Size(145.f, 145.f));
    // Opacity runs from 0 to 255, so 125 is about half transparent.
    EXPECT_EQ(path->getOpacity(), 125);
}

TEST_F(CourseTest, ChapterCardsShowTheirPictureAndTitle) {
    Course* chapter = show(Course::createMangaCourse("Tennis", 1, "tennis"));
    EXPECT_EQ(chapter->getName(), "Tennis");
    EXPECT_EQ(chapter->getNumber(), 1);
    EXPECT_EQ(chapter->getType(), CourseType::MangaCourse);
    EXPECT_EQ(chapter->getCharacterName(), "tennis");
    // The picture goes by the chapter's name, "Tennis" with a capital, while the character name is
    // "tennis". The check is fatal because the next lines use the sprite.
    ASSERT_NE(part(chapter, "StageSelection/Manga/Tennis.png"), nullptr);
    EXPECT_FLOAT_EQ(velmora_testing::worldBounds(part(chapter, "StageSelection/Manga/Tennis.png")).size.width,
                    600.f);
    EXPECT_EQ(part(chapter, "StageSelection/Other/manga_title_bg.png")->getLocalZOrder(), 11);
    // The comparison is with the whole list, so it also proves that an ordinary chapter shows no
    // stamina cost.
    EXPECT_EQ(labelTexts(chapter), std::vector<std::string>{localizedText("manga_title_Tennis")});

    // The second card covers y 50 to 350, clear of the first one, which starts at 400.
    Course* final = show(Course::createFinalManga(), engine::Vec2(20.f, 50.f));
    EXPECT_EQ(final->getName(), "funatsu");
    EXPECT_EQ(final->getNumber(), Course::kFinalMangaNumber);
    EXPECT_EQ(final->getType(), CourseType::MangaCourse);
    EXPECT_EQ(final->getCharacterName(), "");
    EXPECT_NE(part(final, "StageSelection/Manga/Funatsu.png"), nullptr);
    EXPECT_NE(part(final, "StageSelection/Other/manga_title_bg.png"), nullptr);
    // The final card's cost is stored under "final_stage", not under the card's name. It has two
    // labels, the title first and the cost second.
    const std::string cost = std::to_string(GameControl::getInstance()->getStaminaCost("final_stage"));
    EXPECT_EQ(labelTexts(final),
              (std::vector<std::string>{localizedText("stage_selection_manga_final_title"),
                                        fillPlaceholders(localizedText("stamina_cost_format"), {cost})}));
}

TEST_F(CourseTest, ATapCallsBackWithTheStateAndADragOfTheListDoesNot) {
    // Three cards of 300 with gaps of 20 need 940 points and the list shows 500, so there is
    // something to scroll.
    engine::ListView* list = engine::ListView::create();
    list->setContentSize(engine::Size(640.f, 500.f));
    list->setGravity(engine::ListView::Gravity::CENTER_HORIZONTAL);
    list->setItemsMargin(20.f);
    std::vector<std::pair<Course*, CourseState>> taps;
    for (int room = 1; room <= 3; ++room) {
        Course* card = Course::createStageCourse(std::to_string(room) + "時間目", room, {});
        // The states differ so that the value passed to the callback shows which card's state was
        // sent.
        card->setCourseState(room == 3 ? CourseState::Locked : CourseState::TwoStars);
        card->setTapCallback(
            [&taps](Course* tapped, CourseState state) { taps.emplace_back(tapped, state); });
        list->pushBackCustomItem(card);
    }
    app->runningScene()->addChild(list);
    app->runFrames(1);
    // The search returns the cards in the order they were added, so index 0 is room 1 and index 2
    // is the locked room 3.
    const std::vector<Course*> cards = findAllOfType<Course>(list);
    ASSERT_EQ(cards.size(), 3u);

    app->tap(velmora_testing::worldCentre(cards[0]));
    // The size check is fatal because the next lines read the first entry.
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].first, cards[0]);
    EXPECT_EQ(taps[0].second, CourseState::TwoStars);

    // The player scrolls the map by dragging across the cards.
    const engine::Vec2 start = velmora_testing::worldCentre(cards[0]);
    // The drag starts and ends on the list, with the press landing on a card, the very case in
    // which a tap could be reported by mistake.
    app->drag(start, start + engine::Vec2(0.f, 200.f));
    EXPECT_EQ(taps.size(), 1u);
    // Shows that the list really moved. Without it the unchanged tap count could mean that the
    // drag did nothing.
    EXPECT_NE(velmora_testing::worldCentre(cards[0]), start);

    // A locked card calls back too, with its state: the drag brought the third card into the list.
    const engine::Rect third = velmora_testing::worldBounds(cards[2]);
    // The card may reach past the list, so its height is cut to the visible 0 to 500 and the tap
    // goes to the middle of what is left. A card from -240 to 60 would be tapped at y 30.
    const float bottom = std::max(third.getMinY(), 0.f);
    const float top = std::min(third.getMaxY(), 500.f);
    // At least 10 points of the card have to be visible, or the tap could miss it.
    ASSERT_LT(bottom + 10.f, top);
    app->tap(engine::Vec2(third.getMidX(), (bottom + top) / 2.f));
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[1].first, cards[2]);
    EXPECT_EQ(taps[1].second, CourseState::Locked);
}

namespace {

// The picture drawn on a canvas of its own size, the right way up: what a player sees of it, in the
// picture's points.
std::vector<engine::Vec2> paintedPath(engine::Sprite* picture) {
    const engine::Size size = picture->getContentSize();
    engine::RefPtr<engine::RenderTarget> canvas(
        engine::RenderTarget::create(static_cast<int>(size.width), static_cast<int>(size.height)));
    // Centring the picture on a canvas of its own size makes canvas points equal picture points.
    // This moves the sprite, so pass one whose position is not needed afterwards.
    picture->setPosition(size.width / 2.f, size.height / 2.f);
    canvas->begin();
    canvas->visit(*picture);
    canvas->end();
    // A render target's image is stored upside down, so it is flipped before its points are read.
    canvas->getSprite()->setFlippedY(true);
    return velmora_testing::paintedPoints(canvas.get(), 1);
}

// Shortest distance from a point to a line of corners, taken over its segments. For (62, 50) and
// the segment from (60, 60) to (60, 35), t is 250 / 625 = 0.4, the closest point is (60, 50) and
// the distance is 2.
float distanceToPath(const engine::Vec2& point, const std::vector<engine::Vec2>& path) {
    // A path of fewer than two corners has no segment and returns this huge value, so each point
    // counts as far off it.
    float nearest = 1e9f;
    for (size_t i = 1; i < path.size(); ++i) {
        const engine::Vec2 along = path[i] - path[i - 1];
        const float length2 = along.x * along.x + along.y * along.y;
        const engine::Vec2 from = point - path[i - 1];
        // Clamping keeps the closest point between the two ends of the segment. Two equal corners
        // give a length of 0, and t is then 0 to avoid dividing by it.
        const float t =
            length2 > 0.f ? std::clamp((from.x * along.x + from.y * along.y) / length2, 0.f, 1.f) : 0.f;
        const engine::Vec2 closest = path[i - 1] + along * t;
        nearest = std::min(nearest, (point - closest).length());
    }
    return nearest;
}

// With nothing painted the answer is false, so a blank picture cannot pass the corner check.
bool paintedNear(const std::vector<engine::Vec2>& painted, const engine::Vec2& point) {
    return std::any_of(painted.begin(), painted.end(),
                       [&point](const engine::Vec2& p) { return (p - point).length() <= 1.5f; });
}

struct PathCase {
    const char* name;
    std::vector<engine::Vec2> targets;
    // The path the battle walks, in picture points (cells of 25, offset by 10).
    std::vector<engine::Vec2> expected;
};

}  // namespace

// Dots every 5 points from the entry corner through the corners to the battle's end point. A last
// corner on column 0 ends at the representative's corner (0, 0), as the battle's units walk on.
TEST_F(CourseTest, ThePathPictureDotsTheWayTheBattleWalks) {
    // A corner (x, y) lies at 10 + 25 times each number, so (2, 1) becomes (60, 35), and the entry
    // (135, 135) is cell (5, 5). A last corner in row 1 leads to column 0 of that row, one in
    // column 1 leads to row 0 of that column, and a path without corners is one diagonal.
    const PathCase cases[] = {
        {"ends beside row 1", {{2.f, 2.f}, {2.f, 1.f}}, {{135, 135}, {60, 60}, {60, 35}, {10, 35}}},
        {"ends beside column 1", {{5.f, 3.f}, {1.f, 3.f}}, {{135, 135}, {135, 85}, {35, 85}, {35, 10}}},
        {"last corner on column 0", {{5.f, 3.f}, {0.f, 3.f}}, {{135, 135}, {135, 85}, {10, 85}, {10, 10}}},
        {"no corners", {}, {{135, 135}, {10, 10}}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference keeps the picture alive for the whole step, as it is not added to a scene.
        engine::RefPtr<engine::Sprite> picture(
            Course::createZombiesPath(c.targets, engine::Size(125.f, 125.f)));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->getContentSize(), engine::Size(145.f, 145.f));
        EXPECT_TRUE(picture->isFlippedY());
        EXPECT_EQ(picture->getOpacity(), 125);
        const std::vector<engine::Vec2> painted = paintedPath(picture.get());
        // An empty list would pass the next loop without checking a single point.
        ASSERT_FALSE(painted.empty());
        // Nothing off the path (a dot is 4.8 points wide), a dot on every corner and the end.
        for (const engine::Vec2& point : painted)
            ASSERT_LE(distanceToPath(point, c.expected), 3.5f) << point.x << "," << point.y;
        // The loop above shows that nothing extra is painted; this one shows that nothing is
        // missing. Both are needed, since a single dot on the path would pass the first.
        for (const engine::Vec2& corner : c.expected)
            EXPECT_TRUE(paintedNear(painted, corner)) << corner.x << "," << corner.y;
    }
}
