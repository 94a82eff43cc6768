#pragma once
// Takes a running final stage through its music script as fast as the script allows: each step is made to
// fire as soon as it can (the track sought to just before its mark, or the teacher's HP put under its
// threshold) and what it began is let play out before the next is driven.

#include "final_stage/final_stage.h"
#include "testing/headless_app.h"

namespace velmora_test {

// The final stage of the running scene, or nothing.
FinalStage* runningFinalStage(const velmora_testing::HeadlessApp& app);
// The final-stage track's playback position.
float finalStageMusicPosition();
// Moves the final-stage track to `seconds`; never backwards.
void seekFinalStageMusicTo(float seconds);

// Drives the script of the running final stage from where it is to `state`; false (with a failure that
// says where it stopped) when it stays short of it.
bool driveFinalStageScript(velmora_testing::HeadlessApp& app, int state);

}  // namespace velmora_test
