#pragma once
// The manga reader launched headless over the build's asset folder and a fresh writable folder, in the
// player's language, with the rules read and the player's progress set up, and read as a player reads
// it: swipes across the page view, taps on its buttons, frames at 1/60 s. A case may write chapter
// sheets of its own into the writable folder, where they win over the pack's.
//
// The reader's continuation counts its calls and then shows an empty scene, so a case sees whether the
// reader went on, went back to the stage map, or stayed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "data/game_control.h"
#include "services/engine/core/geometry.h"
#include "story/manga.h"
#include "story/manga_info.h"
#include "support/game_test.h"
#include "support/test_paths.h"
#include "testing/headless_app.h"

namespace engine {
class Sprite;
class Widget;
}  // namespace engine

class MangaTest : public velmora_test::GameTest {
  public:
    // The game's language values.
    static constexpr int kEnglish = 1;
    static constexpr int kJapanese = 2;

  protected:
    // Writes the page sheets of chapter `name` in `language` ("en", "ja", ...): sheet i (from 1) holds
    // the pages of sizes[i - 1], numbered on from the pages of the sheets before.
    void writeChapter(const std::string& language, const std::string& name,
                      const std::vector<std::vector<engine::Size>>& sheets) const;

    // A launch of a player of `gameLanguage` who has (`started`) or has not yet started the game once,
    // with `before` setting up the rest of the player's progress once the rules are read.
    void launch(int gameLanguage, bool started, const std::function<void(GameControl&)>& before = {});
    // Shows the reader of `info` leading to `stage`, and lets it enter.
    void openReader(const MangaInfo& info, const std::string& stage);
    // launch, then openReader.
    void open(int gameLanguage, bool started, const MangaInfo& info, const std::string& stage,
              const std::function<void(GameControl&)>& before = {});

    // The reader of the running scene, or nothing.
    Manga* reader() const;
    std::vector<engine::Widget*> pages() const;
    // The indices of the pages shown.
    std::vector<long> shownPages() const;
    // The picture on page `index`, or nothing.
    engine::Sprite* pictureOn(long index) const;
    // Whether page `index` shows page `number` of chapter `name`.
    bool pageShows(long index, const std::string& name, int number) const;

    // A swipe across the page view by `dx` points (negative: leftwards), then time for the page to
    // settle and fade in.
    void swipe(float dx);
    // One page on in the reading direction of `gameLanguage`.
    void swipeForward(int gameLanguage);
    void tapStart();
    void tapBack();
    // Touches delivered within one frame, as a quick player on a slow frame gives them: a tap at each
    // point in turn.
    void tapAllInOneFrame(const std::vector<engine::Vec2>& points);
    engine::Vec2 startPoint() const;
    engine::Vec2 backPoint() const;

    // Frames until the reader has gone on, reached the stage map, or a second has passed.
    void runUntilLeft();
    bool onStageMap() const;

    bool logged(const std::string& line) const { return app->logged(line); }
    static std::string text(const std::string& key);
    GameControl* control() const { return GameControl::getInstance(); }

    int continuations = 0;
};
