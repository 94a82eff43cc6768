// The reader's creation, its buttons and what it shows around the pages while it runs: the banner,
// the stamina bar and its countdown.

#include "story/manga.h"

#include "data/game_control.h"
#include "platform/advertising.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/scene.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/page_view.h"
#include "services/language_manager.h"

namespace {

constexpr const char* kInterfaceSheet = "spritemaps/InterfaceSpriteMap-0001.plist";
constexpr const char* kBackFrame = "Interface/buttons/back_normal.png";
constexpr const char* kStarted = "started";

constexpr float kWidth = 640.f;
constexpr float kHeight = 1136.f;
// The page view leaves the bottom strip to the buttons and the stamina bar.
const engine::Size kPageViewSize(640.f, 1016.f);
// The strip is 120 high, and 120 + 1016 = 1136 brings the page view exactly to the top of the
// screen.
const engine::Vec2 kPageViewOrigin(0.f, 120.f);

constexpr int kButtonZOrder = 100;
constexpr float kButtonScale = 0.7f;
const engine::Vec2 kButtonCorner(10.f, 10.f);
// The start button is anchored at its bottom right corner, so x 630 leaves the same margin of 10
// that the back button has on the left.
const engine::Vec2 kStartPosition(630.f, 10.f);
constexpr float kSkipTitleSize = 36.f;
const engine::Vec2 kIntroStartPosition(320.f, 10.f);
const engine::Size kIntroStartSize(150.f, 80.f);
constexpr float kIntroStartTitleSize = 40.f;
const engine::Vec2 kScrollHintPosition(320.f, 10.f);
constexpr float kScrollHintSize = 30.f;

// The manga screen's own banner slot among the screens that show one (the stage map has 1, the
// profiles 3).
constexpr int kBannerScreen = 2;

}  // namespace

engine::Scene* Manga::createScene(const MangaInfo& info, const std::string& stageName, Continuation onStart) {
    Manga* layer = create(info, stageName, std::move(onStart));
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

Manga* Manga::create(const MangaInfo& info, const std::string& stageName, Continuation onStart) {
    return engine::createWithInit<Manga>(info, stageName, std::move(onStart));
}

Manga::~Manga() {
    engine::log("%s: Deconstructor", "~Manga");
}

// Order matters here. The members are set first because the add methods read the chapter name,
// intro_ and the title font, and the sheet is loaded before any button asks for its frames. The
// pages must exist before they are counted, and the buttons and hint before lastPageReached may
// run.
bool Manga::init(const MangaInfo& info, const std::string& stageName, Continuation onStart) {
    if (!Node::init()) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kInterfaceSheet);
    info_ = info;
    stageName_ = stageName;
    onStart_ = std::move(onStart);
    // Decides the whole layout and also what onEnter sets up and onExit takes down, so it must not
    // change while the reader is on screen.
    intro_ = !engine::UserDefault::getInstance()->getBoolForKey(kStarted, false);
    titleFont_ = LanguageManager::getInstance()->getFontName(FontType::Interface);
    engine::log("MangaScene: Name -> %s", info_.name.c_str());
    setContentSize(engine::Size(kWidth, kHeight));

    addPageView();
    addStartButton();
    // Reversed pages put the title page last; the reader opens on it.
    if (LanguageManager::getInstance()->isInvertedScrolling() && pageView_->getPageCount() > 0) {
        // With 8 pages the reader opens on index 7. The check for an empty view above keeps the
        // index from becoming -1.
        currentPageIndex_ = static_cast<long>(pageView_->getPageCount()) - 1;
        pageView_->setCurrentPageIndex(currentPageIndex_);
    }
    if (intro_) {
        addScrollHint();
    } else {
        addBackButton();
    }
    // A chapter of one page opens on its last page: without a turn to come, it counts as reached.
    if (currentPageIndex_ == getLastPageIndex()) lastPageReached();
    return true;
}

void Manga::addPageView() {
    pageView_ = engine::PageView::create();
    pageView_->setContentSize(kPageViewSize);
    pageView_->setAnchorPoint(engine::Vec2(0.f, 0.f));
    pageView_->setPosition(kPageViewOrigin);
    pageView_->setTouchEnabled(true);
    // A third of the width, about 213 units.
    pageView_->setCustomScrollThreshold(kWidth / 3.f);
    pageView_->addEventListener([this](engine::Ref*, engine::PageView::EventType type) {
        if (type == engine::PageView::EventType::TURNING) pageTurned();
    });
    addChild(pageView_);
    // Fills the view right away, so init can rely on the page count as soon as this method
    // returns.
    loadManga(pageView_, info_.name);
}

void Manga::addStartButton() {
    if (intro_) {
        startButton_ = engine::Button::create();
        // Without a picture the button has no natural size, so it must keep the one set on the
        // next line instead of adapting to its content.
        startButton_->ignoreContentAdaptWithSize(false);
        startButton_->setContentSize(kIntroStartSize);
        startButton_->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        startButton_->setPosition(kIntroStartPosition);
        // The button shares the spot (320, 10) with the scroll hint, so the two would overlap if
        // both were visible.
        startButton_->setVisible(false);
        startButton_->setTitleFontSize(kIntroStartTitleSize);
        startButton_->setTitleText(localizedText("manga_start"));
    } else {
        startButton_ = engine::Button::create(kStartFrame, "", "", engine::Widget::TextureResType::PLIST);
        startButton_->setAnchorPoint(engine::Vec2(1.f, 0.f));
        startButton_->setPosition(kStartPosition);
        startButton_->setScale(kButtonScale);
        // Dimming changes the look alone: touch is enabled below for both kinds of button, so a
        // tap works before the last page too.
        startButton_->setBright(false);
        startButton_->setTitleFontSize(kSkipTitleSize);
        startButton_->setTitleText(localizedText("manga_small_skip"));
    }
    startButton_->setTitleFontName(titleFont_);
    startButton_->setTouchEnabled(true);
    startButton_->addTouchEventListener([this](engine::Ref*, engine::Widget::TouchEventType event) {
        if (event == engine::Widget::TouchEventType::ENDED) startButtonReleased();
    });
    addChild(startButton_, kButtonZOrder);
}

void Manga::startButtonReleased() {
    engine::log("Start button pressed");
    // The caller's continuation is reached through startAction alone. A chapter read before takes
    // the same way out as the back button, to the stage map.
    if (intro_ || isNewManga()) {
        startAction();
    } else {
        returnAction();
    }
}

void Manga::addBackButton() {
    backButton_ = engine::Button::create(kBackFrame, "", "", engine::Widget::TextureResType::PLIST);
    backButton_->setTouchEnabled(true);
    backButton_->setAnchorPoint(engine::Vec2(0.f, 0.f));
    backButton_->setPosition(kButtonCorner);
    backButton_->setScale(kButtonScale);
    backButton_->addTouchEventListener([this](engine::Ref*, engine::Widget::TouchEventType event) {
        if (event == engine::Widget::TouchEventType::ENDED) returnAction();
    });
    addChild(backButton_, kButtonZOrder);
}

void Manga::addScrollHint() {
    scrollHint_ = engine::Label::createWithTTF(localizedText("intro_manga_scroll_instructions"),
                                               LanguageManager::getInstance()->getFontName(FontType::General),
                                               kScrollHintSize, 0.f, engine::TextHAlignment::Center,
                                               engine::TextVAlignment::Center);
    // The hint is optional: without its label the reader still opens and scrollHint_ stays null,
    // as it does for a normal chapter. Users of getScrollHint must check for that.
    if (!scrollHint_) return;
    scrollHint_->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    scrollHint_->setPosition(kScrollHintPosition);
    addChild(scrollHint_);
}

// What is set up here is undone in onExit under the same intro_ test, so a new step in one needs
// its counterpart in the other. The pair runs again each time the reader leaves the screen and
// comes back.
void Manga::onEnter() {
    Node::onEnter();
    if (intro_) return;
    platform::Advertising& ads = platform::Advertising::getInstance();
    ads.loadBanner(kBannerScreen);
    ads.showBanner();
    // The bar comes from GameControl and is not built by the reader; onExit hands it back through
    // removeStaminaBar.
    addChild(GameControl::getInstance()->getStaminaBar(), kButtonZOrder);
    scheduleUpdate();
}

void Manga::onExit() {
    if (!intro_) {
        GameControl::getInstance()->removeStaminaBar();
        platform::Advertising::getInstance().removeBanner();
        unscheduleUpdate();
    }
    Node::onExit();
}

void Manga::update(float dt) {
    // Runs each frame between onEnter and onExit to keep the stamina countdown moving. The intro
    // does not schedule it, having no bar.
    GameControl::getInstance()->updateStaminaTimer(dt);
}

bool Manga::isFinalChapter(const std::string& name) {
    // An exact, case-sensitive match on the chapter name, not on its position, so renaming the
    // chapter in the data means changing it here as well.
    return name == "Funatsu";
}
