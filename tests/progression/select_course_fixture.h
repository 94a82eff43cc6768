#pragma once
// The stage map launched headless over the build's asset folder and a fresh writable folder, reached as
// a player reaches it: through the loading hub after the rules are read. A case may write rooms and
// chapters of its own (searched before the assets), sets up the player's progress before the map is
// made, then reads the cards and boxes and taps them as a player would.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_delegate.h"
#include "data/game_control.h"
#include "progression/course.h"
#include "progression/select_course.h"
#include "services/confirmation_box.h"
#include "support/game_test.h"
#include "support/test_paths.h"
#include "testing/headless_app.h"

class SelectCourseTest : public velmora_test::GameTest {
  protected:
    // Rooms.xml of `count` stages, "1時間目" to "<count>時間目", each walking a short path, and no
    // conversations (a case may write its own after).
    void writeRooms(int count) const;
    // Mangas.xml with a chapter (position, name) each, unlocking nobody.
    void writeMangas(const std::vector<std::pair<int, std::string>>& chapters) const;

    // Launches, lets `before` set the player up once the rules are read, and goes to the map through
    // the hub. With `tutorialSeen` the level-up tutorial counts as shown on an earlier visit; the
    // starting gold counts as given (`before` may set "give_starting_gold" again).
    void openMap(const std::function<void(GameControl&)>& before = {}, bool tutorialSeen = true);
    // The map of the running scene, or nothing.
    SelectCourse* map() const;
    // The cards in list order.
    std::vector<Course*> cards() const;
    Course* card(CourseType type, int number) const;
    // Drags the list until the card shows in the middle of the screen, then taps it.
    void tapCard(Course* card);
    // Taps the topmost shown button or label reading `text`; false when none does.
    bool tapText(const std::string& text);

    // Whether the title screen shows, where the ways to the screens not in the game yet lead.
    bool onTitleScreen() const;

    // The boxes over the map, in drawing order, and every text one shows.
    std::vector<ConfirmationBox*> boxes() const;
    static std::vector<std::string> textsOf(const ConfirmationBox* box);
    static bool boxShows(const ConfirmationBox* box, const std::string& text);

    bool logged(const std::string& line) const { return app->logged(line); }
    // Whether `lines` were logged in this order (others may come between).
    bool loggedInOrder(const std::vector<std::string>& lines) const { return app->loggedInOrder(lines); }
    void runFrames(int frames) { app->runFrames(frames); }

    GameControl* control() const { return GameControl::getInstance(); }
};
