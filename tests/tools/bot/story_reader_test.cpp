// The campaign bot on the story's screens: a chapter of three pages read in English (pages left to right,
// swipes leftwards) and in Japanese (right to left, swipes rightwards), a second on each page and the
// start button tapped once it shows its last-page title; a conversation read line by line; and the map's
// glove gift, whose conversation ends in a box the bot closes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/bot_player.h"
#include "bot/screen_reader.h"
#include "data/game_control.h"
#include "data/stage_clear_info.h"
#include "progression/select_course.h"
#include "services/engine/core/director.h"
#include "services/engine/event/event.h"
#include "services/engine/storage/user_default.h"
#include "services/language_manager.h"
#include "story/dialogue_scene.h"
#include "story/manga.h"
#include "support/campaign_files.h"
#include "support/case_name.h"
#include "tools/bot/bot_fixture.h"

namespace velmora_test {
namespace {

// Names both the page files the test writes and the MangaInfo the scene is built from, so the two
// have to agree.
constexpr const char* kChapter = "Recess";
// Leaves out the title page: 3 here means four pages in the view, numbered 0 to 3, with three
// swipes between them.
constexpr int kPages = 3;

// The lookup asks the language manager afresh for each key, so the bot gets the titles of the
// language the game is in at that moment. The check is an EXPECT because an ASSERT cannot be used
// in a function that returns a value.
std::unique_ptr<RunPlayer> campaignBot() {
    std::string error;
    std::unique_ptr<RunPlayer> player = makeCampaignPlayer(
        "active", [](const std::string& key) { return LanguageManager::getInstance()->getStringForKey(key); },
        error);
    EXPECT_TRUE(player) << error;
    return player;
}

std::string text(const char* key) {
    return LanguageManager::getInstance()->getStringForKey(key);
}

// The drags a run of touches made: each one's move along x from where it began to where it ended.
std::vector<float> dragMoves(const std::vector<velmora_testing::TouchRecord>& touches) {
    std::vector<float> moves;
    float startX = 0.f;
    for (const velmora_testing::TouchRecord& touch : touches) {
        // Kept until the touch ends, which pairs a press with its release as long as touches come
        // one at a time.
        if (touch.phase == static_cast<int>(engine::EventTouch::Phase::Began)) startX = touch.point.x;
        // A tap ends at the x it began at and is left out. A press at 500 released at 140 gives
        // -360, a leftward drag.
        if (touch.phase == static_cast<int>(engine::EventTouch::Phase::Ended) && touch.point.x != startX)
            moves.push_back(touch.point.x - startX);
    }
    return moves;
}

class StoryReaderTest : public BotTest {
  protected:
    // The settings are written into a running game, which is then restarted so that it comes up
    // with them in place. Touches are recorded here only after that.
    void launchIn(GameLanguage language) {
        ASSERT_TRUE(app->launch());
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        settings->setIntegerForKey(LanguageManager::kLanguageSettingKey, static_cast<int>(language));
        // Past the first launch: a chapter of the map, not the intro.
        settings->setBoolForKey("started", true);
        ASSERT_TRUE(app->restart());
        app->setTouchObserver(
            [this](const velmora_testing::TouchRecord& touch) { touches.push_back(touch); });
    }

    // Each call reads the scene anew and returns a separate copy, so a view kept from earlier
    // still holds what was shown then.
    bot::Screen look() { return reader.read(app->runningScene()); }

    bot::ScreenReader reader;
};

struct ChapterCase {
    std::string name;
    GameLanguage language;
    const char* code;
    // The page the view opens on (the title page) and the one that ends the chapter, in the view's order.
    int openingPage;
    int lastPage;
    // True when the finger moves towards larger x to turn the page, which takes the page index
    // down.
    bool rightwards;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const ChapterCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter sits on this subclass, so the chapter test runs once per language while the
// conversation tests on the base fixture run once.
class ChapterReadingTest : public StoryReaderTest, public ::testing::WithParamInterface<ChapterCase> {};

TEST_P(ChapterReadingTest, ReadsEveryPageInTheLanguagesDirectionAndStartsFromTheLastOne) {
    const ChapterCase& c = GetParam();
    launchIn(c.language);
    // The pages must be on disk before the scene for this chapter is created.
    ASSERT_TRUE(writeChapterPages(writable.path(), c.code, kChapter, kPages));
    int started = 0;
    engine::Director::getInstance()->replaceScene(
        Manga::createScene(MangaInfo{kChapter, "", 1}, "1時間目", [&started] { ++started; }));
    app->runSeconds(0.5);

    const bot::ReaderView opening = look().reader;
    ASSERT_TRUE(opening.shown);
    EXPECT_EQ(opening.pageCount, kPages + 1) << "the title page and the chapter's";
    EXPECT_EQ(opening.page, c.openingPage);
    EXPECT_EQ(opening.pagesBounds.origin, engine::Vec2(0.f, 120.f));
    // From y 120 up to 1136, across the full width of 640.
    EXPECT_EQ(opening.pagesBounds.size, engine::Size(640.f, 1016.f));
    EXPECT_TRUE(opening.startShown);
    // On the title page the same button offers the skip, and the bot must leave it alone until its
    // title changes.
    EXPECT_FALSE(opening.startBright);
    EXPECT_EQ(opening.startTitle, text("manga_small_skip"));
    EXPECT_TRUE(opening.backShown);
    EXPECT_LT(opening.backPoint.x, opening.startPoint.x) << "back on the left, start on the right";

    const std::unique_ptr<RunPlayer> player = campaignBot();
    // Seeded with the opening page, so back() below never meets an empty list.
    std::vector<int> pagesSeen = {opening.page};
    const double before = app->elapsedSeconds();
    ASSERT_TRUE(play(
        *player,
        [&] {
            const int page = look().reader.page;
            // A page that stays up over many looks is noted once, and a negative index is not
            // noted at all.
            if (page >= 0 && page != pagesSeen.back()) pagesSeen.push_back(page);
            return started > 0;
        },
        20.0));
    // Extra time after the first callback, so that a second one would show in the count.
    app->runSeconds(0.5);
    EXPECT_EQ(started, 1);
    std::vector<int> inOrder;
    // Four entries with the title page included: 0, 1, 2, 3 in English and 3, 2, 1, 0 in Japanese.
    for (int i = 0; i <= kPages; ++i) inOrder.push_back(c.openingPage + (c.rightwards ? -i : i));
    EXPECT_EQ(pagesSeen, inOrder);
    EXPECT_EQ(pagesSeen.back(), c.lastPage);
    // A drag a page, each the reading direction's way; the start button tapped, never the skip.
    const std::vector<float> moves = dragMoves(touches);
    // Four pages need three drags; the tap on the start button has no x movement and is not among
    // them.
    ASSERT_EQ(moves.size(), static_cast<size_t>(kPages));
    for (float move : moves) EXPECT_EQ(move > 0.f, c.rightwards) << move;
    EXPECT_EQ(app->countLogged("Start button pressed"), 1u);
    EXPECT_GE(app->elapsedSeconds() - before, (kPages + 1) * 1.0) << "about a second on every page";
    EXPECT_EQ(GameControl::getInstance()->getLastCompletedManga(), 1) << "read to its end";
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ChapterReadingTest,
    ::testing::Values(ChapterCase{"english", GameLanguage::English, "en", 0, kPages, false},
                      ChapterCase{"japanese", GameLanguage::Japanese, "ja", kPages, 0, true}),
    caseName<ChapterCase>);

TEST_F(StoryReaderTest, ReadsAConversationLineByLineAndTapsOncePerLine) {
    launchIn(GameLanguage::English);
    ConversationInfo conversation;
    conversation.background = "classroom_1.png";
    // Last line first.
    conversation.events = {{"nakamura", "Third.", DialoguePosition::Left},
                           {"shujinkou", "Second.", DialoguePosition::Right},
                           {"nakamura", "First.", DialoguePosition::Left}};
    int ended = 0;
    engine::Director::getInstance()->replaceScene(
        DialogueScene::createScene(conversation, [&ended](DialogueScene*) { ++ended; }));
    app->runSeconds(0.5);
    const bot::ConversationView first = look().conversation;
    ASSERT_TRUE(first.shown);
    EXPECT_EQ(first.text, "First.");
    EXPECT_TRUE(first.lineSettled);

    const std::unique_ptr<RunPlayer> player = campaignBot();
    std::vector<std::string> lines;
    const double before = app->elapsedSeconds();
    ASSERT_TRUE(play(
        *player,
        [&] {
            const bot::ConversationView shown = look().conversation;
            // A line is noted when its text differs from the last one noted, which is why the
            // three lines have different texts.
            if (shown.line && (lines.empty() || lines.back() != shown.text)) lines.push_back(shown.text);
            return ended > 0;
        },
        20.0));
    app->runSeconds(1.5);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"First.", "Second.", "Third."}));
    // The count is exact, so one tap too many, or a movement within a tap, would fail it.
    EXPECT_EQ(touches.size(), 6u) << "three taps, a press and a release each";
    EXPECT_GE(app->elapsedSeconds() - before, 3 * 1.0) << "about a second on every line";
}

TEST_F(StoryReaderTest, ReadsTheGloveGiftsConversationAndClosesItsBoxBackToTheMap) {
    launchIn(GameLanguage::English);
    GameControl* game = GameControl::getInstance();
    for (int stage = 1; stage <= 4; ++stage) {
        game->setStageClearInfo(stage, StageClearInfo{std::to_string(stage) + "時間目", 3}, {});
    }
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey("exp_tutorial_shown", true);
    // The starting gold is a gift of its own with its own box, so it is switched off to leave the
    // glove as the one under test.
    settings->setBoolForKey("give_starting_gold", false);
    settings->setBoolForKey("give_promo_glove", true);
    // Read before the map scene is created, since the visit to the map is what gives the glove.
    const int glovesBefore = game->getGloveDurability();
    engine::Director::getInstance()->replaceScene(SelectCourse::createScene());

    const std::unique_ptr<RunPlayer> player = campaignBot();
    // Both flags stay set once seen, because the conversation and its box are gone by the time the
    // map is back.
    bool conversationSeen = false;
    bool boxSeen = false;
    ASSERT_TRUE(play(
        *player,
        [&] {
            const bot::Screen screen = look();
            conversationSeen = conversationSeen || screen.conversation.shown;
            boxSeen = boxSeen || (screen.conversation.shown && !screen.modals.empty());
            // The map alone would not do as the end, since the run starts from the map's own
            // scene; the box must have come first.
            return boxSeen && screen.map.shown;
        },
        40.0));
    EXPECT_TRUE(conversationSeen);
    EXPECT_GT(game->getGloveDurability(), glovesBefore);
    // The default is true, so a missing key fails too: the game has to have stored false.
    EXPECT_FALSE(settings->getBoolForKey("give_promo_glove", true)) << "given once";
}

}  // namespace
}  // namespace velmora_test
