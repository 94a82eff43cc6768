// The map's cards in story order: which chapters and stages a player sees, open, locked or with their
// stars, for the progress of the save and the stages-unlocked switch.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "select_course_fixture.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/list_view.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace {

// Table-driven checks of the card list. Each case gives the rooms, chapters and progress of a
// save, and the parameterised test writes the files, opens the map with that progress, turns every
// card into one line of text and compares the whole list at once, so order, count and state are
// checked together. Two further tests reuse the same fixture, one for a room file that cannot be
// parsed and one for where the list stands after opening.
struct CardsCase {
    const char* name;
    int stages;
    std::vector<std::pair<int, std::string>> chapters;
    int lastStage;
    int lastManga;
    // Stage number -> stars of its best clear.
    std::vector<std::pair<int, int>> stars;
    bool stagesUnlocked;
    // "<kind> <name> <number>: <state>" per card, in list order.
    std::vector<std::string> expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const CardsCase& c, std::ostream* out) {
    *out << c.name;
}

// Any state but the two named ones is printed as its integer value, so the value 3 reads "3
// stars". There is no singular form, which is why a case expects "1 stars".
std::string stateName(CourseState state) {
    switch (state) {
        case CourseState::Locked:
            return "locked";
        case CourseState::Unlocked:
            return "open";
        default:
            return std::to_string(static_cast<int>(state)) + " stars";
    }
}

// The final card is told apart by its number, not its type, so this test must come first;
// otherwise the card would read as an ordinary stage or chapter with its number at the end.
std::string describe(const Course* card) {
    if (card->getNumber() == Course::kFinalMangaNumber) {
        return "final " + card->getName() + ": " + stateName(card->getCourseState());
    }
    const char* kind = card->getType() == CourseType::StageCourse ? "stage " : "chapter ";
    return kind + card->getName() + " " + std::to_string(card->getNumber()) + ": " +
           stateName(card->getCourseState());
}

class SelectCourseCardsTest : public SelectCourseTest, public ::testing::WithParamInterface<CardsCase> {};

TEST_P(SelectCourseCardsTest, TheListShowsTheFrontierOfTheSave) {
    const CardsCase& c = GetParam();
    writeRooms(c.stages);
    writeMangas(c.chapters);
    // The progress is set in the callback handed to openMap, and the cards are read only once
    // openMap has returned.
    openMap([&c](GameControl& game) {
        game.unlockStage(c.lastStage);
        game.updateLastCompletedManga(c.lastManga);
        // The record's id has the same form as the card's name, so stage 2 becomes "2時間目". Stages
        // left out of this list get no record, even when lastStage has reached them.
        for (const auto& [stage, stars] : c.stars) {
            StageClearInfo info;
            info.course_id = std::to_string(stage) + "時間目";
            info.clear_state = stars;
            game.setStageClearInfo(stage, info, {});
        }
        // Set for false as well as true, so that each case states the switch itself.
        game.devSetStagesUnlocked(c.stagesUnlocked);
    });
    std::vector<std::string> shown;
    for (Course* card : cards()) shown.push_back(describe(card));
    EXPECT_EQ(shown, c.expected);
    // The two 5 x 5 spacers close the list at both ends.
    EXPECT_EQ(map()->getListView()->getItemCount(), c.expected.size() + 2);
}

// In "new_player" stage 1 is open, the next chapter is locked and the list ends there, with stages
// 2 and 3 not shown. A stage that was reached but has no record reads "open", not "0 stars", as
// stage 3 does in the case of the chapter bought for gold. With two of three stages done the final
// card is there but locked; with two of two it is open. The switch opens the cards without stars
// and leaves stage 2 its one star.
INSTANTIATE_TEST_SUITE_P(
    Saves, SelectCourseCardsTest,
    ::testing::Values(
        CardsCase{"new_player",
                  3,
                  {{0, "Intro"}, {1, "Tennis"}},
                  0,
                  0,
                  {},
                  false,
                  {"chapter Intro 0: open", "stage 1時間目 1: open", "chapter Tennis 1: locked"}},
        CardsCase{"unread_chapter_blocks_the_next_stage",
                  3,
                  {{1, "Tennis"}},
                  1,
                  0,
                  {{1, 3}},
                  false,
                  {"stage 1時間目 1: 3 stars", "chapter Tennis 1: open", "stage 2時間目 2: locked"}},
        CardsCase{"cleared_stages_show_their_stars",
                  3,
                  {},
                  2,
                  0,
                  {{1, 5}, {2, 4}},
                  false,
                  {"stage 1時間目 1: 5 stars", "stage 2時間目 2: 4 stars", "stage 3時間目 3: open",
                   "final funatsu: locked"}},
        CardsCase{"chapter_bought_for_gold_opens_uncleared",
                  4,
                  {{3, "Hara"}},
                  3,
                  2,
                  {{1, 2}, {2, 2}},
                  false,
                  {"stage 1時間目 1: 2 stars", "stage 2時間目 2: 2 stars", "stage 3時間目 3: open",
                   "chapter Hara 3: open", "stage 4時間目 4: locked"}},
        CardsCase{"stages_unlocked_switch",
                  3,
                  {{0, "Intro"}, {1, "Tennis"}},
                  0,
                  0,
                  {{2, 1}},
                  true,
                  {"chapter Intro 0: open", "stage 1時間目 1: open", "chapter Tennis 1: open",
                   "stage 2時間目 2: 1 stars", "stage 3時間目 3: open", "final funatsu: open"}},
        CardsCase{"no_final_card_past_a_locked_card",
                  3,
                  {{2, "Cute"}},
                  2,
                  1,
                  {},
                  false,
                  {"stage 1時間目 1: open", "stage 2時間目 2: open", "chapter Cute 2: open",
                   "stage 3時間目 3: locked"}},
        CardsCase{"every_stage_cleared_opens_the_final_chapter",
                  2,
                  {},
                  2,
                  2,
                  {},
                  false,
                  {"stage 1時間目 1: open", "stage 2時間目 2: open", "final funatsu: open"}}),
    velmora_test::caseName<CardsCase>);

TEST_F(SelectCourseCardsTest, AnUnreadableRoomFileLeavesTheSpacersAndTheFinalChapter) {
    // The room element is never closed, so the parser must fail. The chapter file is sound, yet
    // the list is expected without Intro too.
    writeFile("parameters/Rooms.xml", "<room id=\"1時間目\"><room_number>1</room_number>");
    writeMangas({{0, "Intro"}});
    openMap();
    EXPECT_TRUE(logged("parse error at parameters/Rooms.xml"));
    // Stops the test here when the count is wrong, because the next check indexes the first card.
    ASSERT_EQ(cards().size(), 1u);
    EXPECT_EQ(describe(cards()[0]), "final funatsu: open");
    EXPECT_EQ(map()->getListView()->getItemCount(), 3u);
}

TEST_F(SelectCourseCardsTest, TheMapOpensScrolledToTheNewestCardWithTheBarBelow) {
    // With six rooms and stage 4 done, stage 5 is open and stage 6 locked. The list ends at that
    // locked card, so six cards are expected and no final one.
    writeRooms(6);
    writeMangas({});
    openMap([](GameControl& game) { game.unlockStage(4); });
    const std::vector<Course*> shown = cards();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_TRUE(logged("Last completed stage: 4/6, Last completed manga: 0"));
    // Scrolled to the bottom: the locked stage 6 stands just above the list's lower edge (y 120).
    const engine::Rect last = velmora_testing::worldBounds(shown.back());
    // The card's lower edge is expected at y 145, give or take one point.
    EXPECT_NEAR(last.getMinY(), 120.f + 5.f + 20.f, 1.f);
    // Even the lower edge of the first card lies above y 1136, so no part of it is in view.
    EXPECT_GT(velmora_testing::worldBounds(shown.front()).getMinY(), 1136.f) << "the first stages are above";
    EXPECT_NEAR(velmora_testing::worldCentre(map()->getLevelUpButton()).x, 580.f, 1.f);
}

}  // namespace
