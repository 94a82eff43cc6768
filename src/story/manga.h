#pragma once
// The manga reader: one chapter between stages, a title page followed by the chapter's pages in a
// horizontally paged view that runs in the language's reading direction (right to left in Japanese and
// both Chinese scripts), with a start button and, for a normal chapter, a back button.
//
// The start button is dimmed ("skip") until the last page in reading order is reached; then it is
// bright and reads "start" for a new chapter, "close" for one read before. Starting a new chapter
// marks it read (which may unlock a character) and goes on to the caller's continuation, unless the
// stage it leads to needs more stamina than the player has: then it goes to the stage map. Going back
// marks the chapter read only when a page was turned. Only the first of start and back acts.
//
// The very first chapter, before the game was started once, is the intro: no back button, no
// stamina bar, no banner, a scroll hint instead, and the start button hidden until the last page.
// The final chapter ("Funatsu") ends on an empty black page and starts by itself when it is reached.

#include <functional>
#include <string>

#include "services/engine/scene/node.h"
#include "story/manga_info.h"

namespace engine {
class Button;
class Label;
class PageView;
class Scene;
}  // namespace engine

class Manga : public engine::Node {
  public:
    using Continuation = std::function<void()>;

    static engine::Scene* createScene(const MangaInfo& info, const std::string& stageName,
                                      Continuation onStart);
    static Manga* create(const MangaInfo& info, const std::string& stageName, Continuation onStart);
    ~Manga() override;
    const char* getTypeName() const override { return "Manga"; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    bool isIntroManga() const { return intro_; }
    // Whether the chapter comes after the last one the player completed.
    bool isNewManga() const;
    // Records the chapter as completed and unlocks its character when it can be and is not yet;
    // returns the key of the character so unlocked, or "".
    std::string markAsRead();
    // Builds the title page and the pages of chapter `name` into `pageView`, in reading order.
    void loadManga(engine::PageView* pageView, const std::string& name);
    // The two ways out; only the first call of either acts.
    void startAction();
    void returnAction();

    engine::PageView* getPageView() const { return pageView_; }
    engine::Button* getStartButton() const { return startButton_; }
    engine::Button* getBackButton() const { return backButton_; }
    engine::Label* getScrollHint() const { return scrollHint_; }
    long getCurrentPageIndex() const { return currentPageIndex_; }
    // The page that ends the chapter in reading order.
    long getLastPageIndex() const;

  protected:
    Manga() = default;
    bool init(const MangaInfo& info, const std::string& stageName, Continuation onStart);

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);

  private:
    // Creation (manga.cpp).
    void addPageView();
    void addStartButton();
    void addBackButton();
    void addScrollHint();
    void startButtonReleased();

    // Pages (manga_pages.cpp).
    void pageTurned();
    void showOnlyPage(long index);
    void lastPageReached();

    // Leaving (manga_leaving.cpp).
    bool takeLeave();
    // After the chapter was read (and any character unlocked): on to `onStart` through the hub, or to
    // the map when `testStamina` asks for the stamina of `stageName` and it is short.
    static void goOnAfterReading(const std::string& stageName, bool testStamina, Continuation onStart);
    // The unlocked character's profile, shown before the reader goes on; `closed` runs when it is closed.
    static void showUnlockedProfile(const std::string& character, Continuation closed);

    static bool isFinalChapter(const std::string& name);

    // The start button's picture, dimmed from the start and bright at the chapter's end.
    static constexpr const char* kStartFrame = "Interface/buttons/start_normal.png";

    // State, in the order the reader keeps it.
    MangaInfo info_;
    std::string stageName_;
    Continuation onStart_;
    engine::PageView* pageView_ = nullptr;
    long currentPageIndex_ = 0;
    engine::Button* startButton_ = nullptr;
    engine::Button* backButton_ = nullptr;
    engine::Label* scrollHint_ = nullptr;
    std::string titleFont_;
    bool intro_ = false;
    bool pageWasTurned_ = false;
    bool leavingAllowed_ = true;
};
