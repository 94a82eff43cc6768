// Taps on the map's cards: locked cards offer to open them for gold (or ask for the chapter first), an
// open stage starts through the hub into the battle, and an open chapter starts without a stamina check.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/game.h"
#include "select_course_fixture.h"
#include "services/language_manager.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace {

// One locked card and the progress that leaves it locked. The same rows serve the test with enough
// gold and, where the box names a price, the test with too little.
struct LockedCase {
    const char* name;
    int stages;
    std::vector<std::pair<int, std::string>> chapters;
    // Progress before the tap: the last completed stage and, below, the last completed chapter,
    // with 0 for none.
    int lastStage;
    int lastManga;
    CourseType tappedType;
    int tappedNumber;
    // Logged by the tap.
    std::vector<std::string> lines;
    // The unlock box opens the card after this stage; -1: a message asks for the chapter instead.
    int unlocks;
    // The cards of the rebuilt map after paying, "<name>: <state>".
    std::vector<std::string> rebuilt;
};

void PrintTo(const LockedCase& c, std::ostream* out) {
    *out << c.name;
}

// Writes a card as "<name>: <state>" so that a whole list can be compared at once and a mismatch
// reads clearly. Any state other than locked or unlocked comes out as "stars".
std::string stateOf(const Course* card) {
    const CourseState state = card->getCourseState();
    return card->getName() + ": " +
           (state == CourseState::Locked     ? "locked"
            : state == CourseState::Unlocked ? "open"
                                             : "stars");
}

class LockedCardTest : public SelectCourseTest, public ::testing::WithParamInterface<LockedCase> {
  protected:
    // With `goldShort` less gold than opening a card costs.
    void openCase(int goldShort) {
        const LockedCase& c = GetParam();
        writeRooms(c.stages);
        writeMangas(c.chapters);
        openMap([&c, goldShort](GameControl& game) {
            game.unlockStage(c.lastStage);
            game.updateLastCompletedManga(c.lastManga);
            // Adding the difference sets the gold to the cost less goldShort, whatever the player
            // held. With goldShort 0 the price can just be paid, with 1 it is missed by a single
            // coin.
            game.addGold(game.getStageUnlockCost() - goldShort - game.getCurrentGold());
        });
        Course* locked = card(c.tappedType, c.tappedNumber);
        ASSERT_NE(locked, nullptr);
        // Makes sure the setup really left the card locked; on an open card the tap would start
        // something else.
        ASSERT_EQ(locked->getCourseState(), CourseState::Locked);
        tapCard(locked);
        for (const std::string& line : c.lines) EXPECT_TRUE(logged(line)) << line;
    }
};

TEST_P(LockedCardTest, WithGoldTheBoxOpensTheCardAndRebuildsTheMap) {
    const LockedCase& c = GetParam();
    openCase(0);
    ASSERT_EQ(boxes().size(), 1u);
    // Here the box only tells the player to read the chapter first. Confirming closes it, and
    // progress stays where it was.
    if (c.unlocks < 0) {
        EXPECT_TRUE(boxShows(boxes()[0], localizedText("stage_selection_unlock_manga")));
        ASSERT_TRUE(tapText(localizedText("confirmation_box_confirm")));
        runFrames(2);
        EXPECT_TRUE(boxes().empty());
        EXPECT_FALSE(logged("Unlocking stage with number: " + std::to_string(c.unlocks)));
        EXPECT_EQ(control()->getLastCompletedStage(), c.lastStage);
        return;
    }
    ASSERT_TRUE(tapText(localizedText("stage_selection_unlock")));
    EXPECT_TRUE(logged("Unlocking stage with number: " + std::to_string(c.unlocks)));
    EXPECT_EQ(control()->getLastCompletedStage(), c.unlocks);
    // The player held exactly the price, so nothing may be left.
    EXPECT_EQ(control()->getCurrentGold(), 0);

    // Kept for comparison only and never dereferenced, as the old map may be gone by then. Waiting
    // for just any running map could end at once on the old one.
    const SelectCourse* before = map();
    ASSERT_TRUE(app->runUntil([this, before] { return map() && map() != before && map()->isRunning(); }, 2.0))
        << "a new map through the hub";
    std::vector<std::string> rebuilt;
    for (Course* course : cards()) rebuilt.push_back(stateOf(course));
    // The comparison covers the order of the cards as well as their states.
    EXPECT_EQ(rebuilt, c.rebuilt);
}

// The cases whose box asks a price (a stage behind an unread chapter asks for the chapter instead).
class PricedCardTest : public LockedCardTest {};

TEST_P(PricedCardTest, WithoutGoldTheShopIsOfferedAndNothingOpens) {
    const LockedCase& c = GetParam();
    // One coin short is the closest the player can come without being able to pay.
    openCase(1);
    ASSERT_TRUE(tapText(localizedText("stage_selection_unlock")));
    EXPECT_TRUE(logged("Not enough gold"));
    EXPECT_EQ(control()->getLastCompletedStage(), c.lastStage);
    // The shop offer has taken the place of the unlock box, so there is still a single box.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxShows(boxes()[0], localizedText("out_of_gold_purchase")));

    ASSERT_TRUE(tapText(localizedText("confirmation_box_cancel")));
    EXPECT_TRUE(logged("canceled"));
    EXPECT_TRUE(boxes().empty());

    // Cancelling left the map in place, so the same card can be tapped again, this time to accept
    // the way to the shop.
    tapCard(card(c.tappedType, c.tappedNumber));
    ASSERT_TRUE(tapText(localizedText("stage_selection_unlock")));
    ASSERT_TRUE(tapText(localizedText("confirmation_box_confirm")));
    EXPECT_TRUE(logged("Showing purchases window"));
    ASSERT_TRUE(app->runUntil([this] { return onTitleScreen(); }, 2.0));
    // Going to the shop takes no gold: the amount is still one below the price.
    EXPECT_EQ(control()->getCurrentGold(), control()->getStageUnlockCost() - 1);
}

// The unlocks value is the stage that has to count as completed for the card to open. Tapping
// stage 3 after stage 1 gives 2, which opens stages 2 and 3 for one price. Chapter 1 follows stage
// 1 and gives 1, while stage 2 stays locked behind that unread chapter. The final chapter's number
// is no stage number, so the last stage, 3, is used instead. In the first row chapter 1 is unread,
// so no price is offered for stage 2.
const std::vector<LockedCase> kLockedCases = {
    LockedCase{"stage_after_an_unread_chapter",
               3,
               {{1, "Tennis"}},
               1,
               0,
               CourseType::StageCourse,
               2,
               {"Stage Locked", "Locked game stage with number 2 pressed."},
               -1,
               {}},
    LockedCase{"stage",
               3,
               {},
               1,
               0,
               CourseType::StageCourse,
               3,
               {"Stage Locked", "Locked game stage with number 3 pressed."},
               2,
               {"1時間目: open", "2時間目: open", "3時間目: open", "funatsu: locked"}},
    LockedCase{"chapter",
               3,
               {{0, "Intro"}, {1, "Tennis"}},
               0,
               0,
               CourseType::MangaCourse,
               1,
               {"Manga Locked", "Locked manga with number 1 pressed."},
               1,
               {"Intro: open", "1時間目: open", "Tennis: open", "2時間目: locked"}},
    LockedCase{"final_chapter",
               3,
               {},
               2,
               0,
               CourseType::MangaCourse,
               Course::kFinalMangaNumber,
               {"Locked", "Locked manga with number 2147483646 pressed.", "Last Manga, unlocking 3 instead."},
               3,
               {"1時間目: open", "2時間目: open", "3時間目: open", "funatsu: open"}}};

std::vector<LockedCase> pricedCases() {
    std::vector<LockedCase> cases;
    for (const LockedCase& c : kLockedCases) {
        // Leaves out the row with -1, whose box has no unlock button to tap.
        if (c.unlocks >= 0) cases.push_back(c);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cards, LockedCardTest, ::testing::ValuesIn(kLockedCases),
                         velmora_test::caseName<LockedCase>);
// The derived suite shares openCase with its base but runs only its own test, here on the three
// rows that name a price.
INSTANTIATE_TEST_SUITE_P(Cards, PricedCardTest, ::testing::ValuesIn(pricedCases()),
                         velmora_test::caseName<LockedCase>);

}  // namespace
