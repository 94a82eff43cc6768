// Reading a chapter to its end as a player does, in a left-to-right and a right-to-left language, for a
// chapter with pages and one with only its title page, as the intro, as a new chapter and as one read
// before: where the reader opens, which page shows after each swipe, what the start button looks like,
// and where it leads.

#include <cstdio>
#include <string>
#include <vector>

#include "services/engine/scene/label.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/page_view.h"
#include "story/manga_fixture.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace {

// Intro is a player who has not started the game, New has started but read nothing, and ReadBefore
// has progress beyond this chapter.
enum class Kind { Intro, New, ReadBefore };

struct ReadingCase {
    const char* name;
    int language;
    int pictures;  // pages besides the title page
    Kind kind;
};

void PrintTo(const ReadingCase& row, std::ostream* out) {
    *out << row.name;
}

constexpr int kPosition = 1;
// Higher than kPosition, so the chapter counts as read and a drop back to 1 would show up in the
// final check.
constexpr int kReadUpTo = 3;
const char* const kChapter = "Tennis";
const char* const kStage = "2時間目";

// Rebuilds the reader's log line word for word, with the sheet number padded to four digits: sheet
// 1 in English ends in "en-Tennis-MangaSpriteMap-0001.plist". A change to the reader's wording has
// to be made here too.
std::string sheetChecked(const std::string& code, int number) {
    char sheet[96];
    std::snprintf(sheet, sizeof(sheet), "spritemaps/%s-%s-MangaSpriteMap-%04d.plist", code.c_str(), kChapter,
                  number);
    return std::string("Checking for spritemap file with name: ") + sheet;
}

std::string pageFound(int number) {
    return std::string("Manga page with name Manga-") + kChapter + "/" + std::to_string(number) +
           ".png found.";
}

class MangaReadingTest : public MangaTest, public ::testing::WithParamInterface<ReadingCase> {
  protected:
    // The chapter's own pages, in two sheets so the reader has to look past the first; or a sheet with
    // no page of the chapter.
    void writePages(const std::string& language, int pictures) const {
        // One sheet without frames is written, rather than none, so the look-up finds this sheet
        // and no page in it.
        if (pictures == 0) {
            writeChapter(language, kChapter, {{}});
            return;
        }
        // With 3 pictures the first sheet holds pages 1 and 2 and the second holds page 3. The
        // early return above keeps pictures - 1 from going below zero.
        std::vector<engine::Size> first(static_cast<size_t>(pictures - 1), engine::Size(64.f, 100.f));
        writeChapter(language, kChapter, {first, {engine::Size(64.f, 100.f)}});
    }

    // The button's look while the chapter's end is not reached yet.
    void expectButtonBeforeTheEnd(Kind kind) const {
        const engine::Button* start = reader()->getStartButton();
        // The intro hides its button until the end, while the other kinds show a dimmed one that
        // offers to skip.
        if (kind == Kind::Intro) {
            EXPECT_FALSE(velmora_testing::isShown(start));
            return;
        }
        EXPECT_TRUE(velmora_testing::isShown(start));
        EXPECT_FALSE(start->isBright());
        EXPECT_EQ(start->getTitleText(), text("manga_small_skip"));
    }
};

// Follows one chapter from opening to leaving. The log checks on loading come first because the
// log is cleared before the last page is turned.
TEST_P(MangaReadingTest, OpensOnTheTitleAndReadsToTheLastPageInTheLanguagesDirection) {
    const ReadingCase& row = GetParam();
    const std::string code = row.language == kJapanese ? "ja" : "en";
    writePages(code, row.pictures);
    MangaInfo info;
    info.name = kChapter;
    info.position = kPosition;
    open(row.language, row.kind != Kind::Intro, info, kStage, [&row](GameControl& game) {
        game.addStamina(game.getMaxStamina(), false);
        if (row.kind == Kind::ReadBefore) game.updateLastCompletedManga(kReadUpTo);
    });
    const bool rightToLeft = row.language == kJapanese;
    // The title page adds one. For 3 pictures there are 4 pages: English opens at index 0 and ends
    // at 3, Japanese opens at 3 and ends at 0. With the title alone, both opening and last are 0.
    const long count = row.pictures + 1;
    const long opening = rightToLeft ? count - 1 : 0;
    const long last = rightToLeft ? 0 : count - 1;

    // The look-ups, each up to the first sheet and the first page that is missing.
    const int sheets = row.pictures > 0 ? 2 : 1;
    EXPECT_TRUE(logged(std::string("MangaScene: Name -> ") + kChapter));
    EXPECT_TRUE(logged(std::string("Manga Method: Loading manga '") + kChapter + "'."));
    // The reader stops at the first missing sheet, so that one is looked for and the next is not:
    // with 2 sheets, 1 to 3 are logged and 4 is not.
    for (int sheet = 1; sheet <= sheets + 2; ++sheet) {
        EXPECT_EQ(logged(sheetChecked(code, sheet)), sheet <= sheets + 1) << "sheet " << sheet;
    }
    // The extra round checks that no page beyond the last one written is found, such as a page 4
    // after 3 pictures.
    for (int page = 1; page <= row.pictures + 1; ++page) {
        EXPECT_EQ(logged(pageFound(page)), page <= row.pictures) << "page " << page;
    }
    EXPECT_EQ(logged("Inverted scrolling"), rightToLeft);

    ASSERT_EQ(static_cast<long>(pages().size()), count);
    EXPECT_EQ(reader()->getPageView()->getCurrentPageIndex(), opening);
    EXPECT_EQ(reader()->getLastPageIndex(), last);
    EXPECT_EQ(shownPages(), std::vector<long>{opening});
    const engine::Label* title = velmora_testing::findFirstOfType<engine::Label>(pages()[opening]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), text(std::string("manga_title_") + kChapter));
    EXPECT_EQ(reader()->getBackButton() != nullptr, row.kind != Kind::Intro);
    EXPECT_EQ(reader()->getScrollHint() != nullptr, row.kind == Kind::Intro);
    // A chapter with only its title opens on its last page, so its button already has its final
    // look and is checked further down.
    if (row.pictures > 0) expectButtonBeforeTheEnd(row.kind);

    for (int page = 1; page <= row.pictures; ++page) {
        if (page < row.pictures) {
            swipeForward(row.language);
        } else {
            // Clearing the log ties the message to this swipe; an earlier "Last page" would
            // otherwise satisfy the check.
            app->clearLog();
            swipeForward(row.language);
            EXPECT_TRUE(logged("Last page"));
        }
        // Page numbers rise in reading order while Japanese indices fall: of 4 pages, page 1 is at
        // index 2 and page 3 at index 0.
        const long index = rightToLeft ? count - 1 - page : page;
        EXPECT_EQ(reader()->getCurrentPageIndex(), index) << "page " << page;
        EXPECT_EQ(shownPages(), std::vector<long>{index}) << "page " << page;
        EXPECT_TRUE(pageShows(index, kChapter, page)) << "page " << page;
        // The intro's hint goes with the first turn; the other kinds have had none from the start.
        EXPECT_EQ(reader()->getScrollHint(), nullptr);
        if (page < row.pictures) expectButtonBeforeTheEnd(row.kind);
    }
    // A further swipe in the reading direction stays on the last page.
    swipeForward(row.language);
    EXPECT_EQ(reader()->getCurrentPageIndex(), last);

    // Valid only until the tap below makes the reader leave, so the button's look is checked
    // before that.
    engine::Button* start = reader()->getStartButton();
    EXPECT_TRUE(velmora_testing::isShown(start));
    if (row.kind == Kind::Intro) {
        EXPECT_EQ(start->getTitleText(), text("manga_start"));
    } else {
        EXPECT_TRUE(start->isBright());
        EXPECT_EQ(start->getTitleText(),
                  text(row.kind == Kind::New ? "manga_small_start" : "manga_small_close"));
    }

    tapStart();
    runUntilLeft();
    // The wait can end as soon as the continuation is counted, which happens before its empty
    // scene is requested. The extra frame lets the old scene go before the reader is expected to
    // be gone.
    app->runFrames(1);
    EXPECT_TRUE(logged("Start button pressed"));
    EXPECT_EQ(reader(), nullptr);
    EXPECT_TRUE(logged("~Manga: Deconstructor"));
    // Closing a chapter read before returns to the stage map; the intro and a new chapter go on.
    EXPECT_EQ(continuations, row.kind == Kind::ReadBefore ? 0 : 1);
    EXPECT_EQ(onStageMap(), row.kind == Kind::ReadBefore);
    EXPECT_EQ(engine::UserDefault::getInstance()->getBoolForKey("intro_read", false),
              row.kind == Kind::Intro);
    // The intro sets its own flag and leaves the progress at 0, a new chapter raises it to 1, and
    // rereading chapter 1 keeps it at 3.
    const int expectedManga = row.kind == Kind::New          ? kPosition
                              : row.kind == Kind::ReadBefore ? kReadUpTo
                                                             : 0;
    EXPECT_EQ(control()->getLastCompletedManga(), expectedManga);
}

// Both languages are crossed with 3 or 0 pictures and with the three kinds. A new kind or language
// needs its rows added here by hand.
INSTANTIATE_TEST_SUITE_P(
    Chapters, MangaReadingTest,
    ::testing::Values(ReadingCase{"en_pages_intro", MangaTest::kEnglish, 3, Kind::Intro},
                      ReadingCase{"en_pages_new", MangaTest::kEnglish, 3, Kind::New},
                      ReadingCase{"en_pages_read", MangaTest::kEnglish, 3, Kind::ReadBefore},
                      ReadingCase{"en_title_intro", MangaTest::kEnglish, 0, Kind::Intro},
                      ReadingCase{"en_title_new", MangaTest::kEnglish, 0, Kind::New},
                      ReadingCase{"en_title_read", MangaTest::kEnglish, 0, Kind::ReadBefore},
                      ReadingCase{"ja_pages_intro", MangaTest::kJapanese, 3, Kind::Intro},
                      ReadingCase{"ja_pages_new", MangaTest::kJapanese, 3, Kind::New},
                      ReadingCase{"ja_pages_read", MangaTest::kJapanese, 3, Kind::ReadBefore},
                      ReadingCase{"ja_title_intro", MangaTest::kJapanese, 0, Kind::Intro},
                      ReadingCase{"ja_title_new", MangaTest::kJapanese, 0, Kind::New},
                      ReadingCase{"ja_title_read", MangaTest::kJapanese, 0, Kind::ReadBefore}),
    velmora_test::caseName<ReadingCase>);

}  // namespace
