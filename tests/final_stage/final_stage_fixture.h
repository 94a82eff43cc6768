#pragma once
// The final stage played headless over the build's asset folder, on the audio clock: frames at 1/60 s,
// the music's position advancing with them, a units file of the test's own (round numbers, see
// support/final_stage_units_file.h) in the writable folder. The helpers act as a player does (taps on the
// students bar, the selection box and the toolbar) and, to get to a point of the script quickly, seek the
// track to just before a mark or lower the teacher's HP, as the script reads them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "final_stage/final_stage.h"
#include "final_stage/final_stage_unit.h"
#include "services/engine/core/geometry.h"
#include "support/final_stage_script_driver.h"
#include "support/final_stage_units_file.h"
#include "support/game_test.h"

class ActionButton;
class GameControl;

namespace velmora_test {

class FinalStageTest : public GameTest {
  protected:
    // The selection box's commands, at the middle of the space right of its portrait (x0 = 385).
    static constexpr float kMainButtonX = 385.f;
    static constexpr float kSkillButtonX = 475.f;
    static constexpr float kItemSkillButtonX = 565.f;

    void TearDown() override;

    // Launches over `kinds` (written as the units file), lets `beforeEntering` change the player's data,
    // and enters the stage through the loading hub as the stage map does; false when the stage did not
    // come up.
    bool launchIntoStage();
    // As launchIntoStage, then the intro's two seconds until the flow runs.
    bool startFlow();

    FinalStage* stage() const;
    FinalStageUnit* ally(const std::string& name) const;
    FinalStageUnit* teacher() const { return stage()->getTeacher(); }
    // The enemies on the field besides the teacher.
    std::vector<FinalStageUnit*> creatures() const;

    float musicPosition() const { return finalStageMusicPosition(); }
    // Moves the track to `seconds`; never backwards.
    void seekMusic(float seconds) { seekFinalStageMusicTo(seconds); }
    void setTeacherHP(float fraction) { teacher()->setHpPercent(fraction); }

    // Drives the script from where it is to `state`, each step as soon as it can fire.
    bool reachState(int state) { return driveFinalStageScript(*app, state); }
    // Frames until the state is not `state` any more.
    bool runWhileState(int state, double maxSeconds = 5.0);
    bool runUntil(const std::function<bool()>& done, double maxSeconds) {
        return app->runUntil(done, maxSeconds);
    }
    void runFrames(int frames) { app->runFrames(frames); }
    void runSeconds(double seconds) { app->runSeconds(seconds); }

    // Log lines that begin with `prefix`, in order.
    std::vector<std::string> linesStartingWith(const std::string& prefix) const;
    // A script line "Game Flow (<p>)-> <what>" of this `what`, or "" when none was logged.
    std::string scriptLine(const std::string& what) const;
    // The music position a script line reports, or -1 for a line without one.
    static float reportedPosition(const std::string& line);
    bool logged(const std::string& line) const { return app->logged(line); }

    // Taps, as a player's finger: pressed in one frame, lifted in the next.
    void tap(const engine::Vec2& point);
    engine::Vec2 barButtonPoint(size_t index) const;
    void tapBarButton(const std::string& key);
    // The selection box's shown command at `x` (the wide call button when `wide`), or nothing.
    ActionButton* selectionButton(float x, bool wide = false) const;
    // Taps that command; false when it is not shown.
    bool tapSelectionButton(float x, bool wide = false);
    // Selects the student on the bar and taps its call button.
    bool callIn(const std::string& key);
    // Taps the shown text that reads the localised text of `key` (menu items, box buttons); false when
    // none shows.
    bool tapText(const std::string& key);
    // Whether a shown text reads the localised text of `key`.
    bool showsText(const std::string& key) const;
    // The shown status text of the selection box, or "".
    std::string selectionStatus() const;

    // The cost points `action` took; it must take fewer frames than a point of cost takes to come (four
    // frames for a tap, and four for a call, are fine up to the rate of 20).
    int charged(const std::function<void()>& action);

    std::vector<FinalStageKind> kinds = plainFinalStageKinds();
    std::function<void(GameControl&)> beforeEntering;
};

}  // namespace velmora_test
