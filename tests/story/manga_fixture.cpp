/*
 * Runs the manga reader in a headless app and reports what a player would see. A case may write
 * sheets first, then launch stores the player's settings and restarts, openReader puts the reader
 * on screen, swipes and taps drive it, and runUntilLeft waits for it to leave. The queries search
 * the running scene afresh on each call, so they follow scene changes. The count of continuations
 * is raised by the callback given to the reader and tells going on apart from going back to the
 * stage map.
 */
#include "story/manga_fixture.h"

#include "progression/select_course.h"
#include "services/engine/core/director.h"
#include "services/engine/event/event.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/page_view.h"
#include "services/language_manager.h"
#include "support/sprite_sheet_files.h"
#include "testing/scene_query.h"
#include "testing/stage_road.h"

namespace {

// Where a swipe runs: across the middle of the page view.
constexpr float kSwipeY = 600.f;
// Far enough past the reader's threshold (a third of the width) to turn a page.
constexpr float kSwipeLength = 400.f;
// A page slides into place, then fades in.
constexpr double kSettleSeconds = 0.6;

}  // namespace

void MangaTest::writeChapter(const std::string& language, const std::string& name,
                             const std::vector<std::vector<engine::Size>>& sheets) const {
    // The page number runs on across sheets while the sheet number restarts from the index: sizes
    // {{a, b}, {c}} give pages 1 and 2 in sheet 1 and page 3 in sheet 2. An empty inner list still
    // writes a sheet, with no frames.
    int page = 1;
    for (size_t i = 0; i < sheets.size(); ++i) {
        std::vector<velmora_test::SheetFrame> frames;
        for (const engine::Size& size : sheets[i]) {
            frames.push_back({velmora_test::chapterPage(name, page++), static_cast<int>(size.width),
                              static_cast<int>(size.height)});
        }
        ASSERT_TRUE(velmora_test::writeSpriteSheet(
            writable.path(), velmora_test::chapterSheet(language, name, static_cast<int>(i) + 1), frames));
    }
}

void MangaTest::launch(int gameLanguage, bool started, const std::function<void(GameControl&)>& before) {
    ASSERT_TRUE(app->launch());
    // The settings can be stored only once the app runs, hence a first launch just to write them
    // and a restart to have them read.
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey(LanguageManager::kLanguageSettingKey, gameLanguage);
    settings->setBoolForKey("started", started);
    // The language is settled when the game starts: a new launch takes the one just chosen.
    ASSERT_TRUE(app->restart());
    app->runFrames(1);
    if (before) before(*control());
}

void MangaTest::openReader(const MangaInfo& info, const std::string& stage) {
    // The callback captures the fixture, so the fixture has to outlive the reader's scene. Its
    // empty scene holds neither a reader nor a stage map, which keeps the two ways out distinct.
    engine::Director::getInstance()->replaceScene(Manga::createScene(info, stage, [this] {
        ++continuations;
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
    }));
    // The replacement needs a frame to take effect before the reader can be found in the running
    // scene.
    app->runFrames(1);
    ASSERT_NE(reader(), nullptr);
    ASSERT_TRUE(reader()->isRunning());
}

void MangaTest::open(int gameLanguage, bool started, const MangaInfo& info, const std::string& stage,
                     const std::function<void(GameControl&)>& before) {
    launch(gameLanguage, started, before);
    openReader(info, stage);
}

Manga* MangaTest::reader() const {
    return velmora_testing::findFirstOfType<Manga>(app->runningScene());
}

std::vector<engine::Widget*> MangaTest::pages() const {
    return reader() ? reader()->getPageView()->getPages() : std::vector<engine::Widget*>();
}

std::vector<long> MangaTest::shownPages() const {
    std::vector<long> shown;
    const std::vector<engine::Widget*> all = pages();
    for (size_t i = 0; i < all.size(); ++i) {
        // Indices follow the page view, not the reading order: a Japanese chapter has its title at
        // the highest index.
        if (velmora_testing::isShown(all[i])) shown.push_back(static_cast<long>(i));
    }
    return shown;
}

engine::Sprite* MangaTest::pictureOn(long index) const {
    const std::vector<engine::Widget*> all = pages();
    // Null stands both for an index out of range and for a page without a picture.
    if (index < 0 || index >= static_cast<long>(all.size())) return nullptr;
    return velmora_testing::findFirstOfType<engine::Sprite>(all[static_cast<size_t>(index)]);
}

bool MangaTest::pageShows(long index, const std::string& name, int number) const {
    return velmora_testing::showsFrame(pictureOn(index),
                                       "Manga-" + name + "/" + std::to_string(number) + ".png");
}

void MangaTest::swipe(float dx) {
    // The swipe is centred on x = 320: a dx of 400 runs from 120 to 520, and -400 from 520 to 120.
    const engine::Vec2 from(320.f - dx / 2.f, kSwipeY);
    app->drag(from, engine::Vec2(from.x + dx, kSwipeY));
    app->runSeconds(kSettleSeconds);
}

void MangaTest::swipeForward(int gameLanguage) {
    // Right to left reading turns forward with a swipe to the right.
    swipe(gameLanguage == kJapanese ? kSwipeLength : -kSwipeLength);
}

// Needs a reader on screen, as the result of reader() is used unchecked; backPoint also needs a
// back button, which the intro lacks.
engine::Vec2 MangaTest::startPoint() const {
    return velmora_testing::worldCentre(reader()->getStartButton());
}

engine::Vec2 MangaTest::backPoint() const {
    return velmora_testing::worldCentre(reader()->getBackButton());
}

void MangaTest::tapStart() {
    app->tap(startPoint());
}

void MangaTest::tapBack() {
    app->tap(backPoint());
}

void MangaTest::tapAllInOneFrame(const std::vector<engine::Vec2>& points) {
    using Phase = engine::EventTouch::Phase;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Each tap gets its own touch id, so the queued touches count as separate fingers. Nothing
    // else runs until the single frame below.
    int id = 100;
    for (const engine::Vec2& point : points) {
        dispatcher->queueTouch(Phase::Began, id, point);
        dispatcher->queueTouch(Phase::Ended, id, point);
        ++id;
    }
    app->runFrames(1);
}

void MangaTest::runUntilLeft() {
    // Running out of time is not reported here, so callers check afterwards where the reader led.
    app->runUntil([this] { return continuations > 0 || onStageMap(); }, 1.0);
}

bool MangaTest::onStageMap() const {
    const SelectCourse* map = velmora_testing::findFirstOfType<SelectCourse>(app->runningScene());
    return map && map->isRunning();
}

std::string MangaTest::text(const std::string& key) {
    return LanguageManager::getInstance()->getStringForKey(key);
}
