// The map's ways into the story: an open chapter read through its conversation into the battle, and the
// promotional glove handed over in a conversation after stage 3.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/game.h"
#include "select_course_fixture.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/button.h"
#include "services/language_manager.h"
#include "story/dialogue_scene.h"
#include "story/manga.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace {

using velmora_testing::findFirstOfType;
using velmora_testing::findShownText;
using velmora_testing::worldCentre;

// Position 2 ties the talk to stage 2, which is why the hub call below carries both 'talk_2' and
// '2時間目'.
constexpr const char* kTalkBeforeStage2 = R"(<?xml version="1.0" encoding="UTF-8"?>
<dialogues><dialogue><name>talk_2</name><position>2</position><background>classroom_1.png</background>
<conversation>
<line><character>nakamura</character><text>Seats, everyone.</text><position>0</position></line>
<line><character>shujinkou</character><text>They are coming again.</text><position>1</position></line>
</conversation></dialogue></dialogues>
)";

class MapStoryTest : public SelectCourseTest {
  protected:
    // Runs the app until the running scene holds a T, and returns false when the time is up first.
    // Callers wrap it in ASSERT_TRUE, so what follows can rely on finding one.
    template <typename T>
    bool runUntilShown(double seconds) {
        return app->runUntil([this] { return findFirstOfType<T>(app->runningScene()) != nullptr; }, seconds);
    }
    // Waits for a line of the running conversation to show, lets it be read, and taps.
    void readLine(const std::string& line) {
        // Waiting for the exact line ties the taps to the conversation's order: a line that is
        // skipped or comes late fails here, with its text in the message.
        ASSERT_TRUE(app->runUntil([&] { return findShownText(app->runningScene(), line) != nullptr; }, 1.0))
            << line;
        app->runSeconds(0.5);
        app->tap(engine::Vec2(320, 568));
        runFrames(1);
    }
};

TEST_F(MapStoryTest, AnOpenChapterLeadsThroughItsConversationIntoTheBattle) {
    writeRooms(3);
    writeMangas({{1, "Untold"}});
    // This has to come after writeRooms, which writes the same file with no conversations in it.
    writeFile("parameters/Dialogues-en.xml", kTalkBeforeStage2);
    // With stage 1 completed, chapter 1 is open and stage 2 lies behind it.
    openMap([](GameControl& game) { game.unlockStage(1); });
    const int stamina = control()->getCurrentStamina();
    tapCard(card(CourseType::MangaCourse, 1));
    // One tap fixes the whole route: the chapter, the conversation after it and the stage at the
    // end.
    EXPECT_TRUE(logged("LoadingScene::createLoadingScene('Untold','talk_2','2時間目')"));

    ASSERT_TRUE(runUntilShown<Manga>(1.0));
    // The chapter has no pages here: its title page is its last, with the start button on it.
    ASSERT_TRUE(tapText(localizedText("manga_small_start")));
    // The chapter counts as read as soon as its start button is tapped, before the conversation
    // begins.
    EXPECT_EQ(control()->getLastCompletedManga(), 1);
    ASSERT_TRUE(runUntilShown<DialogueScene>(1.0));
    readLine("Seats, everyone.");
    readLine("They are coming again.");

    ASSERT_TRUE(runUntilShown<Game>(1.0));
    Game* game = findFirstOfType<Game>(app->runningScene());
    EXPECT_EQ(game->getCourseName(), "2時間目");
    EXPECT_EQ(game->getRestorePoint().wave_number, -1) << "a stage from the map starts afresh";
    // The battle is on screen but has not begun, so the stamina compared next must still be the
    // amount read before the tap.
    EXPECT_FALSE(game->isStarted());
    EXPECT_EQ(control()->getCurrentStamina(), stamina) << "reading charges nothing before the battle does";
    EXPECT_TRUE(loggedInOrder(
        {"LoadingScene: Showing Manga", "LoadingScene: Showing Dialogue", "LoadingScene: Showing Stage"}));
}

// What the player is owed when the map opens, and which of the two gifts that visit should hand
// out. The glove is owed in every row, so only the gold varies.
struct GiftCase {
    const char* name;
    int lastStage;
    bool startingGoldDue;
    bool gloveGiven;
    bool startingGoldGiven;
};

class GiftOrderTest : public MapStoryTest, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(GiftOrderTest, OneGiftAVisitTheStartingGoldFirst) {
    const GiftCase& c = GetParam();
    writeRooms(6);
    writeMangas({});
    openMap([&c](GameControl& game) {
        game.unlockStage(c.lastStage);
        engine::UserDefault::getInstance()->setBoolForKey("give_promo_glove", true);
        // Overrides the false that openMap stored just before this callback.
        engine::UserDefault::getInstance()->setBoolForKey("give_starting_gold", c.startingGoldDue);
    });
    EXPECT_EQ(logged("Giving promo glove..."), c.gloveGiven);
    EXPECT_EQ(logged("Giving starting gold..."), c.startingGoldGiven);
    // A given glove arrives with the full durability of one glove; otherwise the player has none
    // at all.
    EXPECT_EQ(control()->getGloveDurability(), c.gloveGiven ? control()->getDurabilityPerGlove() : 0);
    // The flag is cleared by giving the glove. In starting_gold_first the gold takes the visit, so
    // the flag must still be true afterwards.
    EXPECT_EQ(engine::UserDefault::getInstance()->getBoolForKey("give_promo_glove", false), !c.gloveGiven)
        << "a glove not given waits for a later visit";
}

// Stages 3 and 4 lie on either side of the limit: with 3 as the last completed stage the glove is
// held back, with 4 it is given. The third row repeats stage 4 with gold due, so the gold alone
// explains the missing glove.
INSTANTIATE_TEST_SUITE_P(Map, GiftOrderTest,
                         ::testing::Values(GiftCase{"after_stage_4", 4, false, true, false},
                                           GiftCase{"after_stage_3", 3, false, false, false},
                                           GiftCase{"starting_gold_first", 4, true, false, true}),
                         velmora_test::caseName<GiftCase>);

TEST_F(MapStoryTest, ThePromoGloveIsHandedOverInAConversationThenTheMapComesBack) {
    writeRooms(6);
    writeMangas({});
    openMap([](GameControl& game) {
        game.unlockStage(4);
        engine::UserDefault::getInstance()->setBoolForKey("give_promo_glove", true);
    });
    ASSERT_TRUE(runUntilShown<DialogueScene>(1.0));
    DialogueScene* conversation = findFirstOfType<DialogueScene>(app->runningScene());
    // The conversation has several sprites and their order does not matter; one showing the
    // classroom is enough.
    bool background = false;
    for (auto* sprite : velmora_testing::findAllOfType<engine::Sprite>(conversation)) {
        background = background || velmora_testing::showsFrame(sprite, "Conversations/classroom_2.png");
    }
    EXPECT_TRUE(background);
    // The text keys run from receive_glove_dialogue_1 to receive_glove_dialogue_5, and each tap
    // moves on to the next line.
    for (int line = 1; line <= 5; ++line)
        readLine(localizedText("receive_glove_dialogue_" + std::to_string(line)));

    // The loot box shows on the conversation; its button leads back to a new map.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxShows(boxes()[0], localizedText("receive_glove_message")));
    // The box must lie over the conversation, which is still the running scene at this point.
    EXPECT_NE(findFirstOfType<DialogueScene>(app->runningScene()), nullptr);
    auto* button = findFirstOfType<engine::Button>(boxes()[0]);
    ASSERT_NE(button, nullptr);
    app->tap(worldCentre(button));
    // The first visit logged the gift line as well. Clearing the log before the new map opens
    // makes the check below speak of the second visit alone.
    app->clearLog();
    ASSERT_TRUE(app->runUntil([this] { return map() != nullptr && map()->isRunning(); }, 2.0));
    runFrames(1);
    EXPECT_FALSE(logged("Giving promo glove..."));
    EXPECT_NE(map(), nullptr);
}

}  // namespace
