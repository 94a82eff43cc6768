#pragma once
// The final stage played headless up to its ending, as fast as the music script allows (see
// support/final_stage_script_driver.h). The fight
// itself is kept out of the way by a units file of the test's own (nobody moves or strikes), and the
// ending's pictures are small sheets of the test's own, so a case chooses how long the ending animation
// is and which fainted figures are missing.

#include <string>
#include <vector>

#include "final_stage/final_stage.h"
#include "support/game_test.h"
#include "support/sound_recorder.h"

namespace engine {
class Sprite;
}

namespace velmora_test {

// What a case's pack holds of the ending's pictures.
struct EndingPictures {
    // Frames of the ending animation ("Ending/a%06d.png"), 0.1 s each.
    int animationFrames = 12;
    // Allies whose fainted figure the pack lacks.
    std::vector<std::string> withoutFigures;
};

class FinalEndingTest : public GameTest {
  protected:
    void adjustOptions(velmora_testing::HeadlessOptions& options) override;

    // Writes the units file and the pictures, launches, and goes through the hub into the final stage
    // until its flow runs; false when it does not come up.
    bool enterFinalStage(const EndingPictures& pictures = EndingPictures());

    FinalStage* stage() const;
    // The final-stage track's playback position, and a seek of it (backwards too).
    float music() const;
    void seekMusic(float seconds) const;

    // After the students' first line, knocks down every ally standing; the ending starts on the
    // defeat path.
    bool defeatBeforeTheWipe();
    // Takes the script through to the wipe; the music is held at `start` until the ending starts there.
    bool reachScriptedEnding(float start);

    // The first logged line that starts with `prefix`, or "" when none did.
    std::string loggedStartingWith(const std::string& prefix) const;
    bool runUntilLogged(const std::string& prefix, double maxSeconds);
    // The number after `prefix` in the first line logged with it (NaN when there is none).
    float loggedNumber(const std::string& prefix) const;

    // The fainted figures as the cut-scene made them: (gray, colour) in creation order, by the colour's
    // name.
    std::vector<engine::Sprite*> colourFigures() const;
    engine::Sprite* colourFigure(const std::string& key) const;

    // Whether a sound of that file (under "sound/sfx/") started since `from` (app seconds).
    bool heardSince(const std::string& effect, double from) const;

    void tap(const engine::Vec2& point);

  private:
    // Sounds started from now on are remembered with the app time they started at.
    void listenToSounds();
    std::vector<HeardSound> heardSounds;
};

}  // namespace velmora_test
