/*
 * Gets a test into the final stage, plays it by taps and reads back what happened. launchIntoStage
 * writes the units file, launches the app, swaps in the loading hub's scene and runs frames until
 * a stage exists; startFlow then waits for the flow. The other helpers look up the stage, the
 * units or the shown nodes afresh when called, so those that go through stage() need it to be up
 * first. Units come from FinalStageUnit's static lists, buttons and texts from the running scene,
 * and the script's progress from the app's log.
 */
#include "final_stage/final_stage_fixture.h"

#include <cmath>
#include <cstdlib>

#include "battle_ui/selection_box.h"
#include "data/game_control.h"
#include "final_stage/final_students_bar.h"
#include "services/action_button.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/scene.h"
#include "services/language_manager.h"
#include "testing/scene_query.h"
#include "testing/stage_road.h"

namespace velmora_test {

namespace {

using velmora_testing::findAllOfType;
using velmora_testing::findFirstOfType;
using velmora_testing::isShown;
using velmora_testing::worldBounds;
using velmora_testing::worldCentre;

constexpr float kWideButtonWidth = 300.f;
constexpr const char* kScriptLineStart = "Game Flow (";
constexpr const char* kScriptLineMiddle = ")-> ";

}  // namespace

// A test may end with the pause menu open, so a director that exists is set going again before the
// base class tears the game down.
void FinalStageTest::TearDown() {
    engine::Director* director = engine::Director::peekInstance();
    if (director) director->resume();
    GameTest::TearDown();
}

// The order matters: the units file is there before the app launches, and beforeEntering runs once
// the launch has succeeded but before the hub's scene is set, so the stage opens on the changed
// data.
bool FinalStageTest::launchIntoStage() {
    if (!writeFinalStageUnits(writable.path(), kinds) || !app->launch()) return false;
    if (beforeEntering) beforeEntering(*GameControl::getInstance());
    engine::Director::getInstance()->replaceScene(velmora_testing::hubIntoStage("final_stage"));
    return app->runUntil([this] { return stage() != nullptr; }, 1.0);
}

bool FinalStageTest::startFlow() {
    return launchIntoStage() && app->runUntil([this] { return stage()->isFlowRunning(); }, 3.0);
}

FinalStage* FinalStageTest::stage() const {
    return runningFinalStage(*app);
}

FinalStageUnit* FinalStageTest::ally(const std::string& name) const {
    for (const engine::RefPtr<FinalStageUnit>& unit : FinalStageUnit::allies) {
        if (unit->getName() == name) return unit.get();
    }
    return nullptr;
}

std::vector<FinalStageUnit*> FinalStageTest::creatures() const {
    std::vector<FinalStageUnit*> found;
    for (const engine::RefPtr<FinalStageUnit>& unit : FinalStageUnit::enemies) {
        if (unit != teacher()) found.push_back(unit.get());
    }
    return found;
}

// True says just that the state was left; several steps can fire in one frame, so callers check
// where it went.
bool FinalStageTest::runWhileState(int state, double maxSeconds) {
    return app->runUntil([this, state] { return stage()->getFlowState() != state; }, maxSeconds);
}

std::vector<std::string> FinalStageTest::linesStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : app->logLines()) {
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    }
    return found;
}

// Compares from the end of the line, so "Boss attacks." finds "Game Flow (14.5)-> Boss attacks."
// whatever the position. The size check comes first because the subtraction after it is unsigned.
// The earliest match wins.
std::string FinalStageTest::scriptLine(const std::string& what) const {
    const std::string ending = kScriptLineMiddle + what;
    for (const std::string& line : linesStartingWith(kScriptLineStart)) {
        if (line.size() > ending.size() &&
            line.compare(line.size() - ending.size(), ending.size(), ending) == 0) {
            return line;
        }
    }
    return "";
}

// strtof stops at the bracket after the number. Lines that start "Game Flow ->" have no bracket
// and give -1, as does an empty line.
float FinalStageTest::reportedPosition(const std::string& line) {
    const std::string start = kScriptLineStart;
    if (line.compare(0, start.size(), start) != 0) return -1.f;
    return std::strtof(line.c_str() + start.size(), nullptr);
}

void FinalStageTest::tap(const engine::Vec2& point) {
    app->tap(point);
}

engine::Vec2 FinalStageTest::barButtonPoint(size_t index) const {
    return worldCentre(stage()->getStudentsBar()->getButton(index));
}

// A student's index in studentBodies is also the index of the button on the bar. An unknown key
// fails the test but does not end it.
void FinalStageTest::tapBarButton(const std::string& key) {
    const std::vector<FinalStage::StudentBody>& bodies = FinalStage::studentBodies();
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (bodies[i].key == key) {
            tap(barButtonPoint(i));
            return;
        }
    }
    ADD_FAILURE() << key << " has no button on the bar";
}

// Position alone is not enough to tell the commands apart, so the width decides too: from 299
// points up a button counts as wide. The 1 point of slack in both checks absorbs rounding.
ActionButton* FinalStageTest::selectionButton(float x, bool wide) const {
    SelectionBox* box = findFirstOfType<SelectionBox>(app->runningScene());
    if (!box) return nullptr;
    for (ActionButton* button : findAllOfType<ActionButton>(box)) {
        if (!isShown(button)) continue;
        const engine::Rect bounds = worldBounds(button);
        const bool isWide = bounds.size.width >= kWideButtonWidth - 1.f;
        if (isWide == wide && std::fabs(worldCentre(button).x - x) < 1.f) return button;
    }
    return nullptr;
}

bool FinalStageTest::tapSelectionButton(float x, bool wide) {
    ActionButton* button = selectionButton(x, wide);
    if (!button) return false;
    tap(worldCentre(button));
    return true;
}

// A charge comes back positive: 200 before and 170 after gives 30. If the cost stands still, the
// wait gives up after a second and the action is measured all the same.
int FinalStageTest::charged(const std::function<void()>& action) {
    // Right after a point of cost the next one is some frames away (four at the fastest rate).
    const int now = stage()->getCost();
    app->runUntil([this, now] { return stage()->getCost() != now; }, 1.0);
    const int before = stage()->getCost();
    action();
    return before - stage()->getCost();
}

// True means the call button was shown and tapped, not that the student has arrived; tests wait
// for isVisible() for that.
bool FinalStageTest::callIn(const std::string& key) {
    tapBarButton(key);
    return tapSelectionButton(kMainButtonX, true);
}

bool FinalStageTest::tapText(const std::string& key) {
    engine::Node* text = velmora_testing::findShownText(app->runningScene(), localizedText(key));
    if (!text) return false;
    tap(worldCentre(text));
    return true;
}

bool FinalStageTest::showsText(const std::string& key) const {
    return velmora_testing::findShownText(app->runningScene(), localizedText(key)) != nullptr;
}

std::string FinalStageTest::selectionStatus() const {
    SelectionBox* box = findFirstOfType<SelectionBox>(app->runningScene());
    if (!box || !isShown(box)) return "";
    // The status text is the box's own label in its middle, over the commands.
    for (engine::Label* label : findAllOfType<engine::Label>(box)) {
        if (label->getParent() == box && isShown(label) &&
            std::fabs(worldCentre(label).x - kMainButtonX) < 1.f)
            return label->getString();
    }
    return "";
}

}  // namespace velmora_test
