// The reader's ways out: start and back acting once between them, going back with and without a turned
// page, the final chapter starting by itself, and the stamina test before the stage a newly read
// chapter leads to (with and without a character unlocked by it).

#include <string>
#include <vector>

#include "services/engine/ui/button.h"
#include "story/manga_fixture.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace {

const char* const kChapter = "Tennis";
const char* const kCharacter = "tennis";
const char* const kStage = "2時間目";
constexpr int kPosition = 1;
constexpr int kReadUpTo = 3;

MangaInfo chapter(const std::string& character = kCharacter) {
    MangaInfo info;
    info.name = kChapter;
    info.characterName = character;
    info.position = kPosition;
    return info;
}

void fillStamina(GameControl& game) {
    game.addStamina(game.getMaxStamina(), false);
}

void emptyStamina(GameControl& game) {
    game.addStamina(-game.getCurrentStamina(), false);
}

// ---------------------------------------------------------------------------------------------------
// Two taps within one frame: the first button wins.

struct DoubleTapCase {
    const char* name;
    bool startFirst;
    bool startSecond;
    bool continues;  // else the stage map
};

void PrintTo(const DoubleTapCase& row, std::ostream* out) {
    *out << row.name;
}

class MangaDoubleTapTest : public MangaTest, public ::testing::WithParamInterface<DoubleTapCase> {};

TEST_P(MangaDoubleTapTest, OnlyTheFirstOfStartAndBackActs) {
    const DoubleTapCase& row = GetParam();
    writeChapter("en", kChapter, {{engine::Size(64.f, 100.f)}});
    open(kEnglish, true, chapter(), kStage, fillStamina);
    swipeForward(kEnglish);
    ASSERT_TRUE(velmora_testing::isShown(reader()->getStartButton()));

    tapAllInOneFrame(
        {row.startFirst ? startPoint() : backPoint(), row.startSecond ? startPoint() : backPoint()});
    runUntilLeft();
    // A second hub would come a tenth of a second later.
    app->runSeconds(0.5);
    EXPECT_EQ(continuations, row.continues ? 1 : 0);
    EXPECT_EQ(onStageMap(), !row.continues);
    // Start marks the chapter read; back after a turn does too.
    EXPECT_EQ(control()->getLastCompletedManga(), kPosition);
}

INSTANTIATE_TEST_SUITE_P(Taps, MangaDoubleTapTest,
                         ::testing::Values(DoubleTapCase{"start_start", true, true, true},
                                           DoubleTapCase{"start_back", true, false, true},
                                           DoubleTapCase{"back_start", false, true, false},
                                           DoubleTapCase{"back_back", false, false, false}),
                         velmora_test::caseName<DoubleTapCase>);

// The engine already holds back touches from a scene that is being replaced, so the reader's own guard
// is seen when both ways out are asked for directly, as a caller other than the buttons may.
TEST_F(MangaTest, AStartAskedForAfterBackDoesNothing) {
    writeChapter("en", kChapter, {{engine::Size(64.f, 100.f)}});
    open(kEnglish, true, chapter(), kStage, fillStamina);
    reader()->returnAction();
    reader()->startAction();
    runUntilLeft();
    app->runSeconds(0.5);
    EXPECT_TRUE(onStageMap());
    EXPECT_EQ(continuations, 0);
    EXPECT_EQ(control()->getLastCompletedManga(), 0);
    EXPECT_FALSE(control()->isUnlockedCharacter(kCharacter));
}

// ---------------------------------------------------------------------------------------------------
// Back: to the stage map, the chapter read only when a page was turned, the progress never lowered.

struct ReturnCase {
    const char* name;
    bool turnPage;
    bool readBefore;
    int lastCompletedAfter;
    bool characterUnlocked;
};

void PrintTo(const ReturnCase& row, std::ostream* out) {
    *out << row.name;
}

class MangaReturnTest : public MangaTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(MangaReturnTest, GoesToTheStageMap) {
    const ReturnCase& row = GetParam();
    writeChapter("en", kChapter, {{engine::Size(64.f, 100.f), engine::Size(64.f, 100.f)}});
    open(kEnglish, true, chapter(), kStage, [&row](GameControl& game) {
        if (row.readBefore) game.updateLastCompletedManga(kReadUpTo);
    });
    if (row.turnPage) swipeForward(kEnglish);
    tapBack();
    runUntilLeft();
    EXPECT_TRUE(onStageMap());
    EXPECT_EQ(continuations, 0);
    EXPECT_EQ(control()->getLastCompletedManga(), row.lastCompletedAfter);
    EXPECT_EQ(control()->isUnlockedCharacter(kCharacter), row.characterUnlocked);
}

INSTANTIATE_TEST_SUITE_P(Returns, MangaReturnTest,
                         ::testing::Values(ReturnCase{"new_unturned", false, false, 0, false},
                                           ReturnCase{"new_turned", true, false, kPosition, true},
                                           ReturnCase{"read_unturned", false, true, kReadUpTo, false},
                                           ReturnCase{"read_turned", true, true, kReadUpTo, true}),
                         velmora_test::caseName<ReturnCase>);

// ---------------------------------------------------------------------------------------------------
// The final chapter, as the pack ships it, goes on by itself at its black last page.

TEST_F(MangaTest, TheFinalChapterStartsByItselfOnItsBlackLastPage) {
    MangaInfo info;
    info.name = "Funatsu";
    info.position = 25;
    open(kEnglish, true, info, "final_stage", fillStamina);
    const long count = static_cast<long>(pages().size());
    ASSERT_GE(count, 3);
    EXPECT_EQ(pictureOn(count - 1), nullptr);
    for (long page = 1; page < count - 1; ++page) {
        swipeForward(kEnglish);
        EXPECT_TRUE(pageShows(page, "Funatsu", static_cast<int>(page)));
        EXPECT_EQ(continuations, 0) << "page " << page;
    }
    swipeForward(kEnglish);
    runUntilLeft();
    EXPECT_TRUE(logged("Last page"));
    EXPECT_FALSE(logged("Start button pressed"));
    EXPECT_EQ(continuations, 1);
    EXPECT_EQ(control()->getLastCompletedManga(), 25);
}

// ---------------------------------------------------------------------------------------------------
// Start after a new chapter (or the intro): the stage it leads to needs its stamina, unless free play
// is on; the chapter stays read and a character it unlocks stays unlocked either way.

struct StaminaCase {
    const char* name;
    bool intro;
    const char* character;
    bool enoughStamina;
    bool freePlay;
    bool continues;
};

void PrintTo(const StaminaCase& row, std::ostream* out) {
    *out << row.name;
}

class MangaStaminaTest : public MangaTest, public ::testing::WithParamInterface<StaminaCase> {};

TEST_P(MangaStaminaTest, DecidesWhereStartLeads) {
    const StaminaCase& row = GetParam();
    writeChapter("en", kChapter, {{engine::Size(64.f, 100.f)}});
    open(kEnglish, !row.intro, chapter(row.character), kStage, [&row](GameControl& game) {
        if (row.enoughStamina) {
            fillStamina(game);
        } else {
            emptyStamina(game);
        }
        game.devSetFreePlay(row.freePlay);
    });
    swipeForward(kEnglish);
    tapStart();
    runUntilLeft();
    EXPECT_EQ(continuations, row.continues ? 1 : 0);
    EXPECT_EQ(onStageMap(), !row.continues);
    EXPECT_EQ(logged("Out of Time Seeds"), !row.continues);
    EXPECT_EQ(control()->getLastCompletedManga(), row.intro ? 0 : kPosition);
    EXPECT_EQ(control()->isUnlockedCharacter(kCharacter),
              !row.intro && std::string(row.character) == kCharacter);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, MangaStaminaTest,
    ::testing::Values(StaminaCase{"unlock_enough", false, kCharacter, true, false, true},
                      StaminaCase{"unlock_short", false, kCharacter, false, false, false},
                      StaminaCase{"unlock_short_free_play", false, kCharacter, false, true, true},
                      StaminaCase{"no_unlock_short", false, "", false, false, false},
                      StaminaCase{"intro_short", true, kCharacter, false, false, false}),
    velmora_test::caseName<StaminaCase>);

}  // namespace
