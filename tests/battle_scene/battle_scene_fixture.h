#pragma once
// The game launched headless over the build's asset folder and a fresh writable folder, with the rules
// loaded, and a classroom stage started in it as a player reaches one: through the loading hub. Rooms of
// a test's own can be written into the writable folder, which is searched before the assets.
//
// The helpers act as a player does: taps and drags at design points (seats, the characters bar's boxes,
// toolbar buttons), frames at 1/60 s, and reading what the scene graph shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "battle/game.h"
#include "data/restore_info.h"
#include "services/engine/core/geometry.h"
#include "services/sound_effect.h"
#include "support/game_test.h"
#include "support/sound_recorder.h"
#include "support/test_paths.h"
#include "testing/headless_app.h"

namespace velmora_test {

class BattleSceneTest : public GameTest {
  protected:
    // Launches the game (rules loaded), then goes through the hub into the stage; false when no battle
    // came up within a few seconds.
    bool startStage(const std::string& course, const RestoreInfo& restore = RestoreInfo());
    // A new launch of the process over the same files, then the same road into the stage.
    bool relaunchIntoStage(const std::string& course, const RestoreInfo& restore);
    // Through a story-and-stage hub into the stage, as the stage map and the start screen go.
    bool enterStage(const std::string& course, const RestoreInfo& restore);
    // Frames until the intro has handed over to the battle.
    bool runUntilStarted(double maxSeconds = 20.0);

    Game* game() const;
    // The class's cost points.
    int cost() const;
    void runFrames(int frames) { app->runFrames(frames); }
    void runSeconds(double seconds) { app->runSeconds(seconds); }

    // Where a player touches: a seat's centre, a box of the characters bar (0-based), toolbar buttons.
    static engine::Vec2 seatPoint(int x, int y);
    static engine::Vec2 barBoxPoint(int index);
    static engine::Vec2 pauseButtonPoint() { return engine::Vec2(75.f, 45.f); }
    static engine::Vec2 speedButtonPoint() { return engine::Vec2(200.f, 45.f); }
    static engine::Vec2 containerButtonPoint() { return engine::Vec2(320.f, 45.f); }
    engine::Vec2 flameButtonPoint() const;
    engine::Vec2 shieldButtonPoint() const;
    // The character being dragged, as the player sees it over the floor, or nothing.
    engine::Sprite* draggedSprite() const;
    // Drags the character of bar box `index` onto seat (x, y), in small steps, and lets a frame pass.
    void dragCharacterToSeat(int index, int x, int y);
    void tap(const engine::Vec2& point);

    // Taps the middle of the topmost shown label or button title that reads `text` (pause menu items,
    // confirmation buttons) and lets a frame pass; false when nothing shown reads it.
    bool tapText(const std::string& text);

    // From this call to the next launch, every sound effect started is remembered with the app time it
    // started at (the launch makes a fresh audio engine, so call it again after one).
    void listenToSounds();
    bool heard(SoundEffect effect) const { return heardAt(effect) >= 0.0; }
    // App seconds at which `effect` was first heard, or -1.
    double heardAt(SoundEffect effect) const;
    std::vector<HeardSound> heardSounds;

    // The text of the speech bubble over the protagonist, or "" when none shows.
    std::string bubbleText() const;

    bool logged(const std::string& line) const { return app->logged(line); }
    // Whether `lines` were logged in this order (others may come between).
    bool loggedInOrder(const std::vector<std::string>& lines) const { return app->loggedInOrder(lines); }
};

}  // namespace velmora_test
