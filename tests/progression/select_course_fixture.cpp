/*
 * Writes a case's parameter files, launches the app up to the stage map, then reads and taps what
 * the running scene shows. The files have to be written before openMap, which launches the app and
 * sets the player up before it heads for the map. From then on map(), cards() and boxes() search
 * the running scene anew on each call, so they follow a change of scene, while a pointer kept from
 * an earlier call may belong to a map that is gone. Both tap helpers run a frame after the tap, so
 * a case can check the result straight away.
 */
#include "select_course_fixture.h"

#include <algorithm>

#include "progression/stage_map_route.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/scene.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/list_view.h"
#include "testing/scene_query.h"
#include "testing/stage_road.h"

namespace {

// Where a dragged card is brought to, well inside the list and above the bottom bar.
const engine::Vec2 kViewMiddle(320.f, 640.f);
// The list's visible span, and how far inside it a card's middle must be to be tapped.
constexpr float kListBottom = 120.f;
constexpr float kListTop = 1136.f;
// With these values a card's middle has to lie between 180 and 1076.
constexpr float kMargin = 60.f;
// The longest drag in one go, so the finger stays on the screen.
constexpr float kLongestDrag = 400.f;

}  // namespace

void SelectCourseTest::writeRooms(int count) const {
    std::string rooms;
    for (int n = 1; n <= count; ++n) {
        rooms += "<room id=\"" + std::to_string(n) + "時間目\"><room_number>" + std::to_string(n) +
                 "</room_number><targets><t>5,2</t><t>1,2</t></targets></room>\n";
    }
    writeFile("parameters/Rooms.xml", rooms);
    // The campaign's own conversations belong to its own stages.
    writeFile("parameters/Dialogues-en.xml", "<dialogues/>");
}

// Names go into the XML as they are, so they must not hold characters such as & or <. An empty
// list still writes the file, which then takes the place of the one in the assets.
void SelectCourseTest::writeMangas(const std::vector<std::pair<int, std::string>>& chapters) const {
    std::string mangas;
    for (const auto& [position, name] : chapters) {
        mangas += "<manga><position>" + std::to_string(position) + "</position><name>" + name +
                  "</name><character_name></character_name></manga>\n";
    }
    writeFile("parameters/Mangas.xml", mangas);
}

// A failed ASSERT in here leaves this helper but not the case that called it.
void SelectCourseTest::openMap(const std::function<void(GameControl&)>& before, bool tutorialSeen) {
    ASSERT_TRUE(app->launch());
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey("exp_tutorial_shown", tutorialSeen);
    settings->setBoolForKey("give_starting_gold", false);
    if (before) before(*control());
    goToStageMap();
    ASSERT_TRUE(app->runUntil([this] { return map() != nullptr && map()->isRunning(); }, 2.0));
    runFrames(1);
}

SelectCourse* SelectCourseTest::map() const {
    return velmora_testing::findFirstOfType<SelectCourse>(app->runningScene());
}

std::vector<Course*> SelectCourseTest::cards() const {
    std::vector<Course*> found;
    if (!map()) return found;
    for (engine::Widget* item : map()->getListView()->getItems()) {
        // List items that are not course cards are left out.
        if (auto* course = dynamic_cast<Course*>(item)) found.push_back(course);
    }
    return found;
}

Course* SelectCourseTest::card(CourseType type, int number) const {
    for (Course* course : cards()) {
        if (course->getType() == type && course->getNumber() == number) return course;
    }
    return nullptr;
}

// Brings the card into the tappable span by repeated drags, measuring its position again before
// each one. The number of attempts is bounded so that a card the list cannot bring there does not
// hang the case.
void SelectCourseTest::tapCard(Course* course) {
    ASSERT_NE(course, nullptr);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const float y = velmora_testing::worldCentre(course).y;
        if (y > kListBottom + kMargin && y < kListTop - kMargin) break;
        // The drag runs against the card's offset. A card at 1400 is 760 above the middle, which
        // is cut to a drag of -400.
        const float away = y - kViewMiddle.y;
        const float drag = std::clamp(-away, -kLongestDrag, kLongestDrag);
        // Half the drag lies on either side of the middle: a drag of -400 goes from 840 to 440, so
        // both ends stay on the screen.
        const engine::Vec2 from(kViewMiddle.x, kViewMiddle.y - drag / 2.f);
        app->drag(from, engine::Vec2(from.x, from.y + drag));
        // The list may glide on after the finger lifts, and a position read during that time would
        // be out of date by the tap.
        ASSERT_TRUE(app->runUntil([this] { return !map()->getListView()->isAutoScrolling(); }, 3.0));
    }
    app->tap(velmora_testing::worldCentre(course));
    runFrames(1);
}

bool SelectCourseTest::tapText(const std::string& wanted) {
    engine::Node* found = velmora_testing::findShownText(app->runningScene(), wanted);
    if (!found) return false;
    app->tap(velmora_testing::worldCentre(found));
    runFrames(1);
    return true;
}

bool SelectCourseTest::onTitleScreen() const {
    return map() == nullptr && !velmora_testing::findAll(app->runningScene(), [](engine::Node* node) {
                                    const std::string* shown = velmora_testing::shownText(node);
                                    return shown && *shown == "Velmora";
                                }).empty();
}

std::vector<ConfirmationBox*> SelectCourseTest::boxes() const {
    return velmora_testing::findAllOfType<ConfirmationBox>(app->runningScene());
}

std::vector<std::string> SelectCourseTest::textsOf(const ConfirmationBox* box) {
    std::vector<std::string> texts;
    for (engine::Node* node : velmora_testing::findAll(
             box->content, [](engine::Node* n) { return velmora_testing::shownText(n) != nullptr; })) {
        texts.push_back(*velmora_testing::shownText(node));
    }
    return texts;
}

bool SelectCourseTest::boxShows(const ConfirmationBox* box, const std::string& wanted) {
    const std::vector<std::string> texts = textsOf(box);
    // Whole texts are compared, so a part of a longer text does not count.
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}
