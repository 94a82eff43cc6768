// What the reader's screen shows around the story: where its view and buttons sit, page pictures fitted
// to the view, and, for a normal chapter, the banner, the stamina bar and its countdown while it runs.

#include <string>
#include <vector>

#include "data/external_manager.h"
#include "platform/advertising.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/layout.h"
#include "services/engine/ui/page_view.h"
#include "services/language_manager.h"
#include "story/manga_fixture.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace {

using engine::Rect;
using engine::Vec2;

const char* const kChapter = "Tennis";
const char* const kStage = "2時間目";

// Whether this chapter is shown as the intro depends on the `started` value given to open or
// launch, not on anything set here.
MangaInfo newChapter() {
    MangaInfo info;
    info.name = kChapter;
    info.position = 1;
    return info;
}

// Allows half a point of rounding on each value. The label matters because a failure is reported
// at the lines of this helper, not at the call.
void expectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 0.5f) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 0.5f) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 0.5f) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 0.5f) << what;
}

// Asks for the font in the language now in force, so it is of use only after the launch.
std::string fontOf(FontType type) {
    return LanguageManager::getInstance()->getFontName(type);
}

// Positions are in points on a screen 640 wide. The view starts at y = 120, leaving the strip
// below it for the buttons.
TEST_F(MangaTest, ANormalChapterHasItsViewAboveTheButtonsStripAndBothButtonsInItsCorners) {
    writeChapter("en", kChapter, {{engine::Size(64.f, 100.f)}});
    open(kEnglish, true, newChapter(), kStage);
    expectRect(velmora_testing::worldBounds(reader()->getPageView()), Rect(0.f, 120.f, 640.f, 1016.f),
               "view");
    // A third of the width is about 213 points, which the fixture's 400 point swipe clearly
    // passes.
    EXPECT_FLOAT_EQ(reader()->getPageView()->getCustomScrollThreshold(), 640.f / 3.f);

    const engine::Button* start = reader()->getStartButton();
    const Rect startBounds = velmora_testing::worldBounds(start);
    // The bounds are those on screen, with the 0.7 scale applied, so the margin of 10 holds for
    // the button as drawn: 640 - 10 = 630.
    EXPECT_NEAR(startBounds.getMaxX(), 630.f, 0.5f);
    EXPECT_NEAR(startBounds.getMinY(), 10.f, 0.5f);
    EXPECT_FLOAT_EQ(start->getScale(), 0.7f);
    EXPECT_EQ(start->getLocalZOrder(), 100);
    EXPECT_TRUE(
        velmora_testing::showsFrame(start->getRendererNormal(), "Interface/buttons/start_normal.png"));
    EXPECT_EQ(start->getTitleFontName(), fontOf(FontType::Interface));
    EXPECT_FLOAT_EQ(start->getTitleFontSize(), 36.f);

    const engine::Button* back = reader()->getBackButton();
    const Rect backBounds = velmora_testing::worldBounds(back);
    EXPECT_NEAR(backBounds.getMinX(), 10.f, 0.5f);
    EXPECT_NEAR(backBounds.getMinY(), 10.f, 0.5f);
    EXPECT_FLOAT_EQ(back->getScale(), 0.7f);
    EXPECT_EQ(back->getLocalZOrder(), 100);
    EXPECT_TRUE(velmora_testing::showsFrame(back->getRendererNormal(), "Interface/buttons/back_normal.png"));

    const engine::Label* title = velmora_testing::findFirstOfType<engine::Label>(pages()[0]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getFontName(), fontOf(FontType::Manga));
    EXPECT_FLOAT_EQ(title->getFontSize(), 50.f);
    EXPECT_NEAR(velmora_testing::worldCentre(title).x, 320.f, 0.5f);
    // The middle of the view: its lower edge at 120 plus half its height, 1016 / 2 = 508.
    EXPECT_NEAR(velmora_testing::worldCentre(title).y, 120.f + 508.f, 0.5f);
}

TEST_F(MangaTest, TheIntroHasAPlainStartAreaAndAScrollHintInsteadOfTheBackButton) {
    writeChapter("en", kChapter, {{engine::Size(64.f, 100.f)}});
    open(kEnglish, false, newChapter(), kStage);
    const engine::Button* start = reader()->getStartButton();
    // Centred on the screen: 245 + 150 / 2 = 320.
    expectRect(velmora_testing::worldBounds(start), Rect(245.f, 10.f, 150.f, 80.f), "start");
    EXPECT_FALSE(start->isNormalTextureLoaded());
    EXPECT_EQ(start->getTitleFontName(), fontOf(FontType::Interface));
    EXPECT_FLOAT_EQ(start->getTitleFontSize(), 40.f);

    // The hint sits at the bottom centre, where the start button also lies; that button stays
    // hidden until the intro's last page, and the hint is gone after the first turn.
    const engine::Label* hint = reader()->getScrollHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(velmora_testing::isShown(hint));
    EXPECT_EQ(hint->getString(), text("intro_manga_scroll_instructions"));
    EXPECT_EQ(hint->getFontName(), fontOf(FontType::General));
    EXPECT_FLOAT_EQ(hint->getFontSize(), 30.f);
    const Rect hintBounds = velmora_testing::worldBounds(hint);
    EXPECT_NEAR(hintBounds.getMidX(), 320.f, 0.5f);
    EXPECT_NEAR(hintBounds.getMinY(), 10.f, 0.5f);
}

TEST_F(MangaTest, APageTallerThanTheViewIsScaledDownToItsHeightAndASmallerOneIsNotScaledUp) {
    writeChapter("en", kChapter, {{engine::Size(100.f, 2032.f), engine::Size(64.f, 100.f)}});
    open(kEnglish, true, newChapter(), kStage);
    // The title page and the two pictures, so the tall picture is at index 1 and the small one at
    // index 2.
    ASSERT_EQ(pages().size(), 3u);
    const Vec2 viewCentre(320.f, 120.f + 508.f);

    swipeForward(kEnglish);
    const engine::Sprite* tall = pictureOn(1);
    ASSERT_TRUE(velmora_testing::isShown(tall));
    // Scaled by 1016 / 2032 = 0.5, the 100 point width becomes 50, and centring on 320 puts the
    // left edge at 295.
    expectRect(velmora_testing::worldBounds(tall), Rect(295.f, 120.f, 50.f, 1016.f), "tall page");

    swipeForward(kEnglish);
    const engine::Sprite* small = pictureOn(2);
    ASSERT_TRUE(velmora_testing::isShown(small));
    // At its own size around the centre (320, 628), the picture has its lower left corner at (288,
    // 578).
    expectRect(velmora_testing::worldBounds(small),
               Rect(viewCentre.x - 32.f, viewCentre.y - 50.f, 64.f, 100.f), "small page");
}

// The longest titles the pack ships, in a language that breaks at spaces and one that breaks between
// characters: each wraps onto lines inside the page, still centred on it.
struct TitleCase {
    const char* name;
    int language;
    // Names a chapter of the pack, for which no sheets are written; it also picks the title's text
    // key.
    const char* chapter;
};

void PrintTo(const TitleCase& row, std::ostream* out) {
    *out << row.name;
}

class MangaTitleTest : public MangaTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(MangaTitleTest, ALongTitleWrapsInsideItsPage) {
    const TitleCase& row = GetParam();
    MangaInfo info;
    info.name = row.chapter;
    info.position = 1;
    open(row.language, true, info, kStage);
    // The reader opens on the title, which is the first page in English and the last in Japanese,
    // so the index is asked for instead of assumed.
    const long titleIndex = reader()->getCurrentPageIndex();
    const engine::Label* title = velmora_testing::findFirstOfType<engine::Label>(pages()[titleIndex]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), text(std::string("manga_title_") + row.chapter));
    const Rect bounds = velmora_testing::worldBounds(title);
    // The title keeps 40 points clear on both sides of the 640 point page, with half a point
    // allowed for rounding.
    EXPECT_GE(bounds.getMinX(), 40.f - 0.5f);
    EXPECT_LE(bounds.getMaxX(), 600.f + 0.5f);
    // At font size 50 the limit is 75 points, more than a single line is expected to take but less
    // than two lines do.
    EXPECT_GT(bounds.size.height, 1.5f * 50.f) << "one line only";
    EXPECT_NEAR(bounds.getMidX(), 320.f, 0.5f);
    EXPECT_NEAR(bounds.getMidY(), 120.f + 508.f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Titles, MangaTitleTest,
                         ::testing::Values(TitleCase{"en_intro", MangaTest::kEnglish, "Intro"},
                                           TitleCase{"ja_tsundere", MangaTest::kJapanese, "Tsundere"}),
                         velmora_test::caseName<TitleCase>);

// The drag is made directly because the fixture's swipe also runs 0.6 seconds, by which time the
// fade would be over.
TEST_F(MangaTest, APageTurnedToFadesInOverAFifthOfASecondWhileTheOthersAreHidden) {
    writeChapter("en", kChapter, {{engine::Size(64.f, 100.f), engine::Size(64.f, 100.f)}});
    open(kEnglish, true, newChapter(), kStage);
    // The turn is heard when the finger is lifted; the fade starts from transparent then.
    app->drag(Vec2(520.f, 600.f), Vec2(120.f, 600.f));
    // A fatal check, since the opacity readings below mean nothing if the page did not turn.
    ASSERT_EQ(reader()->getCurrentPageIndex(), 1);
    const engine::Widget* page = pages()[1];
    EXPECT_FALSE(velmora_testing::isShown(pages()[0]));
    EXPECT_FALSE(velmora_testing::isShown(pages()[2]));
    EXPECT_TRUE(page->isVisible());
    // A little opacity is allowed for frames that pass within the drag: one frame at 1/60 s of a
    // 0.2 second fade adds about 21 of 255.
    EXPECT_LT(page->getOpacity(), 40);

    app->runSeconds(0.1);
    // Halfway through the fade the opacity should be near 127; the wide bounds allow for a frame
    // or two either way.
    EXPECT_GT(page->getOpacity(), 90);
    EXPECT_LT(page->getOpacity(), 170);
    // This brings the time to 0.22 seconds, just past the end of the fade.
    app->runSeconds(0.12);
    EXPECT_EQ(page->getOpacity(), 255);
    EXPECT_EQ(shownPages(), std::vector<long>{1});
}

// ---------------------------------------------------------------------------------------------------
// The banner and the stamina bar: shown while a normal chapter runs, gone when it is left; the intro
// shows neither and leaves the stamina alone.

struct SurroundCase {
    const char* name;
    bool intro;
};

void PrintTo(const SurroundCase& row, std::ostream* out) {
    *out << row.name;
}

class MangaSurroundTest : public MangaTest, public ::testing::WithParamInterface<SurroundCase> {};

// Launching and opening are separate steps here, because the stored time has to be moved back
// between them, using the period that the setup reads from the rules.
TEST_P(MangaSurroundTest, ShowsTheBannerAndTheStaminaBarOnlyForANormalChapter) {
    const bool normal = !GetParam().intro;
    writeChapter("en", kChapter, {{engine::Size(64.f, 100.f)}});
    int staminaBefore = 0;
    int periodSeconds = 0;
    launch(kEnglish, normal, [&](GameControl& game) {
        // Filling up and then taking 3 leaves room for the 2 points to be regained, so the maximum
        // cannot cut them off.
        game.addStamina(game.getMaxStamina(), false);
        game.addStamina(-3, false);
        staminaBefore = game.getCurrentStamina();
        periodSeconds = game.getSecondsPerStamina();
    });
    // Two periods have gone by since the stamina was last counted; the reader's countdown finds them.
    control()->setLastAbsoluteTime(ExternalManager::getInstance()->getAbsoluteTime() - 2.5 * periodSeconds);
    // Of the 2.5 periods, 2 whole ones give a point each. The remaining half leaves a margin, so
    // the short time spent opening the reader does not complete a third.
    openReader(newChapter(), kStage);
    app->runFrames(2);

    platform::Advertising& ads = platform::Advertising::getInstance();
    // The bar is obtained from the game control, not from the reader, and is looked at again after
    // the reader has gone.
    engine::Layout* bar = control()->getStaminaBar();
    EXPECT_EQ(bar->getParent() == reader(), normal);
    EXPECT_EQ(velmora_testing::isShown(bar), normal);
    EXPECT_EQ(ads.isBannerVisible(), normal);
    if (normal) {
        EXPECT_EQ(ads.getBannerScreen(), 2);
    }
    // In the intro the same time has passed but nothing is added, which shows that its reader runs
    // no countdown.
    EXPECT_EQ(control()->getCurrentStamina(), staminaBefore + (normal ? 2 : 0));

    // The chapter has a single picture, so one turn reaches the end and makes the start button
    // available in the intro too.
    swipeForward(kEnglish);
    tapStart();
    runUntilLeft();
    // Makes sure the reader has really left by going on before the clean-up of the bar and banner
    // is judged.
    ASSERT_EQ(continuations, 1);
    EXPECT_EQ(bar->getParent(), nullptr);
    EXPECT_FALSE(ads.isBannerLoaded());
    EXPECT_FALSE(ads.isBannerVisible());
}

INSTANTIATE_TEST_SUITE_P(Chapters, MangaSurroundTest,
                         ::testing::Values(SurroundCase{"normal", false}, SurroundCase{"intro", true}),
                         velmora_test::caseName<SurroundCase>);

}  // namespace
