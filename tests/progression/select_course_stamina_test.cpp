// The stamina check of a stage card: enough stamina (or free play) starts the stage; otherwise the
// daily video offer, a refill with an energy drink or the way to the shop, and the stage does not start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/advertising.h"
#include "select_course_fixture.h"
#include "services/engine/core/clock.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/scene.h"
#include "services/engine/storage/user_default.h"
#include "services/language_manager.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace {

// The first two arguments, chapter and conversation, are empty because these cases write no
// chapters and no dialogues.
constexpr const char* kHubToStage1 = "LoadingScene::createLoadingScene('','','1時間目')";

// One row of the table: the player's state before the tap, the box expected from it, and what each
// answer to that box leads to. Rows that open no box, or open the video offer, leave the answer
// fields empty because the answer test does not run them.
struct StaminaCase {
    const char* name;
    // When false, the player's stamina is drained to zero before the map opens.
    bool enoughStamina;
    bool freePlay;
    // True stores today as the day of the last offer, false stores -1, which matches no day of the
    // year.
    bool offeredToday;
    bool videoReady;
    // The exact number held when the card is tapped, not an amount to add.
    int drinks;
    // The box's text key; "" when the stage starts.
    const char* boxKey;
    std::vector<std::string> lines;
    // After OK and after cancel: logged, stamina at the maximum, drinks.
    const char* okLine;
    // False marks the way to the shop: stamina stays at zero and the title screen follows.
    bool okRefills;
    int okDrinks;
    const char* cancelLine;
};

// GoogleTest finds this overload through the type's namespace and prints the case name on a
// failure instead of the bytes of the struct.
void PrintTo(const StaminaCase& c, std::ostream* out) {
    *out << c.name;
}

class StaminaDialogTest : public SelectCourseTest, public ::testing::WithParamInterface<StaminaCase> {
  protected:
    // Puts the player into the state the row describes and taps the card of stage 1. The state is
    // set in the callback, so it is complete before the map is made.
    void openCase() {
        const StaminaCase& c = GetParam();
        writeRooms(3);
        writeMangas({});
        openMap([&c](GameControl& game) {
            // Adding the negated current value lands on zero, whatever the player started with.
            if (!c.enoughStamina) game.addStamina(-game.getCurrentStamina(), false);
            game.devSetFreePlay(c.freePlay);
            // Adds the difference to the wanted count: for 2 drinks, a player with none gets 2 and
            // one with 3 would get -1.
            game.addEnergyDrinks(c.drinks - game.getCurrentEnergyDrinks());
            engine::UserDefault::getInstance()->setIntegerForKey(
                "last_free_stamina_day", c.offeredToday ? engine::Clock::getInstance().localDayOfYear() : -1);
            platform::Advertising::getInstance().setRewardedVideoReady(c.videoReady);
        });
        tapCard(card(CourseType::StageCourse, 1));
    }
    void TearDown() override {
        // The advertising object is shared by the whole process, so a video made ready here would
        // otherwise still be ready in the next case.
        platform::Advertising::reset();
        SelectCourseTest::TearDown();
    }
};

TEST_P(StaminaDialogTest, ShortStaminaShowsItsBoxAndTheStageWaits) {
    const StaminaCase& c = GetParam();
    openCase();
    // An empty key stands for a stage that starts, so the hub call is expected and there is no box
    // to look at.
    if (c.boxKey[0] == '\0') {
        EXPECT_TRUE(boxes().empty());
        EXPECT_TRUE(logged(kHubToStage1));
        return;
    }
    EXPECT_TRUE(loggedInOrder(c.lines));
    EXPECT_FALSE(logged(kHubToStage1));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxShows(boxes()[0], localizedText(c.boxKey)));
    // The stored day must be today in two situations: it was put there by the setup, or the tap
    // has just made the offer. With new_day_no_video neither holds, so -1 has to remain although
    // the log says the deal was already shown.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("last_free_stamina_day", -1) ==
                  engine::Clock::getInstance().localDayOfYear(),
              c.offeredToday || c.videoReady)
        << "the offer counts as shown once it is offered";
}

// The cases whose box answers at once (the video has tests of its own below).
class StaminaAnswerTest : public StaminaDialogTest {};

// Cancel comes first because it leaves stamina and drinks untouched, so a second tap on the same
// card opens the same box again for the OK half.
TEST_P(StaminaAnswerTest, OkDoesWhatTheBoxOffersAndCancelChangesNothing) {
    const StaminaCase& c = GetParam();
    openCase();
    ASSERT_TRUE(tapText(localizedText("confirmation_box_cancel")));
    EXPECT_TRUE(logged(c.cancelLine));
    // Zero is right for each row used here, since all of them start without stamina.
    EXPECT_EQ(control()->getCurrentStamina(), 0);
    EXPECT_EQ(control()->getCurrentEnergyDrinks(), c.drinks);

    tapCard(card(CourseType::StageCourse, 1));
    ASSERT_TRUE(tapText(localizedText("confirmation_box_confirm")));
    EXPECT_TRUE(logged(c.okLine));
    // A refill goes to the maximum and costs one drink: same_day_drink goes from 2 to 1,
    // new_day_no_video from 1 to 0.
    EXPECT_EQ(control()->getCurrentStamina(), c.okRefills ? control()->getMaxStamina() : 0);
    EXPECT_EQ(control()->getCurrentEnergyDrinks(), c.okDrinks);
    if (!c.okRefills) {
        EXPECT_TRUE(app->runUntil([this] { return onTitleScreen(); }, 2.0));
    }
    // The log covers both taps, so this also shows that a refill does not go on into the stage by
    // itself.
    EXPECT_FALSE(logged(kHubToStage1)) << "the player taps the card again";
}

// The values follow the field order of StaminaCase. The free_play row has no stamina and still
// starts the stage. The last four rows walk through the choice of box: a video that is ready on a
// new day wins, then a drink if one is held, and otherwise the shop.
const std::vector<StaminaCase> kStaminaCases = {
    StaminaCase{"enough", true, false, false, true, 0, "", {}, "", false, 0, ""},
    StaminaCase{"free_play", false, true, false, true, 0, "", {}, "", false, 0, ""},
    StaminaCase{"new_day_video_ready",
                false,
                false,
                false,
                true,
                0,
                "free_daily_stamina",
                {"Not enough stamina remaining", "Todays stamina deal has not been shown."},
                "",
                false,
                0,
                ""},
    StaminaCase{"new_day_no_video",
                false,
                false,
                false,
                false,
                1,
                "out_of_stamina_recover",
                {"Not enough stamina remaining", "Todays stamina deal already shown."},
                "Recovering stamina with an energy drink...",
                true,
                0,
                "canceled"},
    StaminaCase{"same_day_drink",
                false,
                false,
                true,
                true,
                2,
                "out_of_stamina_recover",
                {"Not enough stamina remaining", "Todays stamina deal already shown."},
                "Recovering stamina with an energy drink...",
                true,
                1,
                "canceled"},
    StaminaCase{"same_day_no_drink",
                false,
                false,
                true,
                true,
                0,
                "out_of_energy_drinks",
                {"Not enough stamina remaining", "Todays stamina deal already shown."},
                "Showing purchases window",
                false,
                0,
                "canceled"}};

// Every case with a box that OK and cancel answer at once.
std::vector<StaminaCase> answeredAtOnce() {
    std::vector<StaminaCase> cases;
    for (const StaminaCase& c : kStaminaCases) {
        // Drops the rows without a box and the row that gets the video offer. same_day_drink stays
        // although its video is ready, because the offer was already made that day;
        // new_day_no_video stays because there is no video to offer.
        if (c.boxKey[0] != '\0' && !(c.videoReady && !c.offeredToday)) cases.push_back(c);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, StaminaDialogTest, ::testing::ValuesIn(kStaminaCases),
                         velmora_test::caseName<StaminaCase>);
// Tests belong to the suite they are written for, so the derived suite runs its own test on these
// rows and does not repeat the box test of its base.
INSTANTIATE_TEST_SUITE_P(Cases, StaminaAnswerTest, ::testing::ValuesIn(answeredAtOnce()),
                         velmora_test::caseName<StaminaCase>);

class DailyVideoTest : public SelectCourseTest {
  protected:
    void TearDown() override {
        platform::Advertising::reset();
        SelectCourseTest::TearDown();
    }
    // A player without stamina taps stage 1 on the first offer of the day and accepts the video.
    void acceptVideo(bool completes, float videoSeconds) {
        writeRooms(3);
        writeMangas({});
        openMap([](GameControl& game) { game.addStamina(-game.getCurrentStamina(), false); });
        platform::Advertising& ads = platform::Advertising::getInstance();
        // The video can be made ready after the map is open, as long as it happens before the tap
        // that asks for it.
        ads.setRewardedVideoReady(true);
        ads.setRewardedVideoCompletes(completes);
        ads.setRewardedVideoSeconds(videoSeconds);
        tapCard(card(CourseType::StageCourse, 1));
        ASSERT_TRUE(tapText(localizedText("free_daily_stamina_ok")));
        EXPECT_TRUE(logged("Showing vungle video window"));
    }
    // Finds the veil by its z-order among the map's direct children and gives null once it is
    // removed. The map is not checked, so call this while it is the running scene.
    engine::Node* busyView() const {
        for (engine::Node* child : map()->getChildren()) {
            if (child->getLocalZOrder() == SelectCourse::kBusyZOrder) return child;
        }
        return nullptr;
    }
};

TEST_F(DailyVideoTest, AWatchedVideoGivesADrinkOnceTheVeilLifts) {
    acceptVideo(true, 1.f);
    ASSERT_NE(busyView(), nullptr);
    EXPECT_TRUE(velmora_testing::isShown(busyView()));
    tapCard(card(CourseType::StageCourse, 1));
    // The first tap logged this line once. A second tap reaching the card would make it two.
    EXPECT_EQ(app->countLogged("Not enough stamina remaining"), 1u) << "the veil takes the taps";
    // Half a second more than the one-second video, so its end is certainly past.
    app->runSeconds(1.5);
    EXPECT_EQ(busyView(), nullptr);
    EXPECT_TRUE(logged("Offer Completed"));
    EXPECT_EQ(control()->getCurrentEnergyDrinks(), 1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxShows(boxes()[0], localizedText("free_daily_stamina_received")));
}

TEST_F(DailyVideoTest, AVideoClosedEarlyGivesNothing) {
    acceptVideo(false, 0.f);
    runFrames(3);
    EXPECT_EQ(busyView(), nullptr);
    EXPECT_TRUE(logged("Offer NOT Completed"));
    EXPECT_EQ(control()->getCurrentEnergyDrinks(), 0);
    EXPECT_TRUE(boxes().empty());
}

// The video stays ready throughout, so the second tap can only pass over the offer because the day
// was stored when it was shown. With no drinks held, the shop box is what remains.
TEST_F(DailyVideoTest, CancellingTheOfferStillCountsItAsShown) {
    writeRooms(3);
    writeMangas({});
    openMap([](GameControl& game) { game.addStamina(-game.getCurrentStamina(), false); });
    platform::Advertising::getInstance().setRewardedVideoReady(true);
    tapCard(card(CourseType::StageCourse, 1));
    ASSERT_TRUE(tapText(localizedText("free_daily_stamina_cancel")));
    EXPECT_TRUE(logged("Vungle offer rejected."));
    tapCard(card(CourseType::StageCourse, 1));
    EXPECT_TRUE(logged("Todays stamina deal already shown."));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxShows(boxes()[0], localizedText("out_of_energy_drinks")));
}

TEST_F(DailyVideoTest, AVideoEndingAfterTheMapWasLeftOnlyGivesTheDrink) {
    acceptVideo(true, 3.f);
    // The scene is replaced while the three-second video still runs, so its end finds no map. The
    // drink can still be given because it is kept in GameControl and not in the scene.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    runFrames(2);
    ASSERT_EQ(map(), nullptr);
    EXPECT_TRUE(logged("Exit select course scene"));
    app->runSeconds(4.0);
    EXPECT_TRUE(logged("Offer Completed"));
    EXPECT_EQ(control()->getCurrentEnergyDrinks(), 1);
    EXPECT_TRUE(boxes().empty()) << "nothing is added to the scene shown now";
}

}  // namespace
