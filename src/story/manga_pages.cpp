// The chapter's pages: the title page, the page pictures found in the language's sheets, and turning
// through them to the last page in reading order.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "services/engine/action/actions.h"
#include "services/engine/assets/sprite_frame.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/layout.h"
#include "services/engine/ui/page_view.h"
#include "services/language_manager.h"
#include "story/manga.h"

namespace {

constexpr float kTitleSize = 50.f;
// A long title wraps inside the page, clear of its edges, instead of being cut off by them.
constexpr float kTitleMargin = 40.f;
constexpr float kPageFadeSeconds = 0.2f;

// Every page fills the view it is built into.
engine::Layout* blackPage(const engine::Size& size) {
    engine::Layout* page = engine::Layout::create();
    page->setContentSize(size);
    page->setClippingEnabled(true);
    page->setBackGroundColorType(engine::Layout::BackGroundColorType::SOLID);
    page->setBackGroundColor(engine::Color3B(0, 0, 0));
    return page;
}

engine::Layout* titlePage(const std::string& name, const engine::Size& size) {
    engine::Layout* page = blackPage(size);
    // The label wraps at the page width less a margin on both sides: a 640-wide page leaves 560
    // for the text.
    engine::Label* title = engine::Label::createWithTTF(
        localizedText("manga_title_" + name), LanguageManager::getInstance()->getFontName(FontType::Manga),
        kTitleSize, size.width - 2.f * kTitleMargin, engine::TextHAlignment::Center,
        engine::TextVAlignment::Center);
    // With no label the page is still returned, plain black, so the chapter keeps its title slot
    // and the page order does not shift.
    if (title) {
        title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        title->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
        page->addChild(title);
    }
    return page;
}

// A page picture centred on its page, scaled down to the page's height when taller, never up.
engine::Layout* picturePage(engine::SpriteFrame* frame, const engine::Size& size) {
    engine::Layout* page = engine::Layout::create();
    page->setContentSize(size);
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrame(frame);
    if (picture) {
        const float height = picture->getContentSize().height;
        // Only the height decides the scale: a picture 1000 high on a page 800 high is drawn at
        // 0.8, while one 600 high keeps its size.
        if (height > size.height) picture->setScale(size.height / height);
        picture->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
        page->addChild(picture);
    }
    return page;
}

// Sheets are numbered per language and chapter with four digits, so number 1 ends in
// "-0001.plist". The name must match the asset exactly, since loadManga takes a path that does not
// exist as the end of the run.
std::string sheetPath(const std::string& language, const std::string& name, int number) {
    char path[256];
    std::snprintf(path, sizeof(path), "spritemaps/%s-%s-MangaSpriteMap-%04i.plist", language.c_str(),
                  name.c_str(), number);
    return path;
}

// Frame names carry no language and no zero padding. The language is chosen by which sheets were
// loaded, so the same name finds the picture in any of them.
std::string pageFrameName(const std::string& name, int number) {
    return "Manga-" + name + "/" + std::to_string(number) + ".png";
}

}  // namespace

// Builds the pages in story order first (title, pictures, closing black page), then hides and
// reverses them, and only then hands them to the view. The page size is read from the view, so the
// view must have its content size before this call.
void Manga::loadManga(engine::PageView* pageView, const std::string& name) {
    engine::log("Manga Method: Loading manga '%s'.", name.c_str());
    const engine::Size& size = pageView->getContentSize();
    std::vector<engine::Widget*> pages{titlePage(name, size)};

    LanguageManager* language = LanguageManager::getInstance();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The sheets must be numbered from 1 without gaps, as the first missing file ends the search.
    // All are loaded before any page is looked up, so a page may lie in any sheet.
    for (int i = 1;; ++i) {
        const std::string sheet = sheetPath(language->getLanguageCode(), name, i);
        engine::log("Checking for spritemap file with name: %s", sheet.c_str());
        if (!engine::FileUtils::getInstance()->isFileExist(sheet)) break;
        frames->addSpriteFramesWithFile(sheet);
    }
    // Page numbers must run on too: with frames 1, 2 and 4, the chapter gets pages 1 and 2 only.
    for (int j = 1;; ++j) {
        const std::string frameName = pageFrameName(name, j);
        engine::SpriteFrame* frame = frames->getSpriteFrameByName(frameName);
        if (!frame) break;
        pages.push_back(picturePage(frame, size));
        engine::log("Manga page with name %s found.", frameName.c_str());
    }
    // In a final chapter this black page becomes the last one, so the last picture can still be
    // read before reaching the end starts the action.
    if (isFinalChapter(name)) pages.push_back(blackPage(size));

    // This must come before the reversal, while index 0 is still the title, the one page left
    // visible.
    for (size_t i = 1; i < pages.size(); ++i) pages[i]->setVisible(false);
    // Title, 1, 2 becomes 2, 1, title: the title then has index 2 and the end of the story index
    // 0, which getLastPageIndex relies on.
    if (language->isInvertedScrolling()) {
        engine::log("Inverted scrolling");
        std::reverse(pages.begin(), pages.end());
    }
    for (engine::Widget* page : pages) pageView->addPage(page);
}

// The count is made signed before the subtraction, so a view without pages gives -1 instead of
// wrapping round.
long Manga::getLastPageIndex() const {
    if (LanguageManager::getInstance()->isInvertedScrolling()) return 0;
    return static_cast<long>(pageView_->getPageCount()) - 1;
}

// Acts only when the index has really changed, so a repeated report of the same page neither
// restarts the fade nor reaches the end twice. The first real turn removes the scroll hint for
// good, and the pointer is cleared because the node is no longer ours to touch.
void Manga::pageTurned() {
    const long index = pageView_->getCurrentPageIndex();
    if (index == currentPageIndex_) return;
    if (scrollHint_) {
        scrollHint_->removeFromParent();
        scrollHint_ = nullptr;
    }
    pageWasTurned_ = true;
    currentPageIndex_ = index;
    showOnlyPage(index);
    if (index == getLastPageIndex()) lastPageReached();
}

void Manga::showOnlyPage(long index) {
    const std::vector<engine::Widget*> pages = pageView_->getPages();
    for (size_t i = 0; i < pages.size(); ++i) pages[i]->setVisible(static_cast<long>(i) == index);
    engine::Widget* page = pageView_->getPage(static_cast<size_t>(index));
    // The fade needs a transparent start; a page already opaque would simply appear.
    page->setOpacity(0);
    page->runAction(engine::FadeIn::create(kPageFadeSeconds));
}

void Manga::lastPageReached() {
    engine::log("Last page");
    if (isFinalChapter(info_.name)) {
        startAction();
        return;
    }
    startButton_->setVisible(true);
    // During the intro the button is shown with the look and text it already has; otherwise it
    // gets the start picture and a title that depends on whether the chapter is new.
    if (intro_) return;
    startButton_->loadTextureNormal(kStartFrame, engine::Widget::TextureResType::PLIST);
    startButton_->setBright(true);
    startButton_->setTitleText(localizedText(isNewManga() ? "manga_small_start" : "manga_small_close"));
}
