// The final stage's music: marked as coming, started once at full volume, its position read on the audio
// clock (unscaled frame time, 0 while paused), stopped from any state, and the two fades run through the
// layer that owns the volumes.

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "audio_manager_fixture.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/scene.h"

namespace {

using engine::AudioState;
using engine::Director;

// One and a half frames, 0.025 s: room for a position that is one frame early or late, plus
// rounding.
constexpr float kFrameTolerance = 1.5f / 60.f;

// Routes the fade keys to the manager as the final stage does, and keeps every value it was handed.
class FadingLayer : public engine::Node {
  public:
    // The node is autoreleased, so the caller does not own it; addLayer gives it to the scene at
    // once.
    static FadingLayer* create() {
        auto* layer = new FadingLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    // The manager's fades change the volumes through this override: the value of a step arrives
    // here with its key and is passed back to the matching setter. Any other key is recorded and
    // has no further effect.
    void updateTweenAction(float value, const std::string& key) override {
        received.emplace_back(key, value);
        if (key == "change_volume") AudioManager::getInstance()->setBGMVolume(value);
        if (key == "change_sfx_volume") AudioManager::getInstance()->setSFXVolume(value);
    }
    std::vector<std::pair<std::string, float>> received;
};

class FinalStageMusicTest : public AudioManagerTest {
  protected:
    // Enters the final stage from the menu and starts its track, as the scene and its script do.
    int startFinalStageTrack() {
        // The order matters: the first call stops other music and marks the final stage, the
        // second starts the track. With the file missing, the returned id is INVALID_AUDIO_ID.
        manager()->startFinalStageBackgroundMusic();
        manager()->playFinalStageBackgoundMusic();
        return manager()->getCurrentBackgroundMusicId();
    }
    FadingLayer* addLayer() {
        FadingLayer* layer = FadingLayer::create();
        scene_->addChild(layer);
        return layer;
    }
};

TEST_F(FinalStageMusicTest, StartingStopsTheMenuMusicAndPlayingStartsTheTrackAtFullVolume) {
    // A setting below 1 makes the later check meaningful: the track must start at 1, not at the
    // player's 0.4.
    manager()->setBGMVolume(0.4f);
    manager()->playMenuBackgroundMusic();
    const int menu = manager()->getCurrentBackgroundMusicId();
    lines_.clear();

    manager()->startFinalStageBackgroundMusic();
    // ERROR is what the engine reports for an id that is no longer alive, so here it means the
    // menu music was stopped.
    EXPECT_EQ(audio().getState(menu), AudioState::ERROR);
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_FINAL_STAGE);
    EXPECT_TRUE(aliveIds().empty()) << "no music until the script starts it";
    // Half a second passes with the stage marked but no track, and the position must not count it.
    run(0.5);
    EXPECT_FLOAT_EQ(manager()->getFinalStageCurrentTime(), 0.f);

    manager()->playFinalStageBackgoundMusic();
    const int track = manager()->getCurrentBackgroundMusicId();
    EXPECT_EQ(soundingFile(track), "sound/bgm/FinalStageMusic.mp3");
    EXPECT_FALSE(audio().isLoop(track));
    EXPECT_FLOAT_EQ(audio().getVolume(track), 1.f);
    EXPECT_EQ(lines_, (std::vector<std::string>{"Starting Final Stage background music...",
                                                "Audio BGM: Playing Intro"}));
    run(2.0);
    EXPECT_NEAR(manager()->getFinalStageCurrentTime(), 2.f, kFrameTolerance);

    manager()->startFinalStageBackgroundMusic();  // already coming: only the line
    EXPECT_TRUE(isSounding(track));
    EXPECT_EQ(count("Starting Final Stage background music..."), 2);
}

// Three seconds are 180 frames. A position kept in scaled game time would read 24 at speed 8; the
// audio clock reads 3.
TEST_F(FinalStageMusicTest, ThePositionFollowsUnscaledFrameTimeEvenAtTheFastestBattleSpeed) {
    const int track = startFinalStageTrack();
    Director::getInstance()->setTimeScale(8.f);
    run(3.0);
    EXPECT_NEAR(manager()->getFinalStageCurrentTime(), 3.f, kFrameTolerance);
    EXPECT_FLOAT_EQ(manager()->getFinalStageCurrentTime(), audio().getCurrentTime(track));
}

TEST_F(FinalStageMusicTest, WhilePausedThePositionReadsZeroAndResumesWhereItStopped) {
    startFinalStageTrack();
    run(2.0);
    const float before = manager()->getFinalStageCurrentTime();
    manager()->resumeFinalStageMusic();  // not paused: nothing
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_FINAL_STAGE);

    manager()->pauseFinalStageMusic();
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_FINAL_STAGE_PAUSED);
    run(1.0);
    // Zero is a reading for the paused state, not a rewind: the track keeps its place, as the
    // check after resuming shows.
    EXPECT_FLOAT_EQ(manager()->getFinalStageCurrentTime(), 0.f);

    manager()->resumeFinalStageMusic();
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_FINAL_STAGE);
    // No frame runs between resuming and this check, so the position can be compared exactly.
    EXPECT_FLOAT_EQ(manager()->getFinalStageCurrentTime(), before);
    run(1.0);
    EXPECT_NEAR(manager()->getFinalStageCurrentTime(), before + 1.f, kFrameTolerance);
}

TEST_F(FinalStageMusicTest, OtherMusicAndTheEndOfTheTrackReadAsPositionZero) {
    manager()->playMenuBackgroundMusic();
    run(1.0);
    // The menu music is a second in by now, so zero shows that the position belongs to the final
    // stage's track alone.
    EXPECT_FLOAT_EQ(manager()->getFinalStageCurrentTime(), 0.f);

    const int track = startFinalStageTrack();
    // The file lasts 30 s, so half a second is left and the run of one second goes past the end.
    ASSERT_TRUE(audio().setCurrentTime(track, 29.5f));
    run(1.0);  // the track played to its end
    EXPECT_EQ(audio().getState(track), AudioState::ERROR);
    EXPECT_FLOAT_EQ(manager()->getFinalStageCurrentTime(), 0.f);
}

TEST_F(FinalStageMusicTest, StoppingEndsTheTrackEvenWhenPausedSoARestartPlaysOnlyTheNewOne) {
    const int first = startFinalStageTrack();
    run(1.0);
    manager()->pauseFinalStageMusic();  // the player pauses, then restarts the stage
    manager()->stopFinalStageBackgroundMusic();
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_NONE);
    EXPECT_EQ(audio().getState(first), AudioState::ERROR);

    const int second = startFinalStageTrack();
    run(0.5);
    // Paused sounds count as alive, so a first track that was merely left paused would appear here
    // next to the second.
    EXPECT_EQ(aliveIds(), std::vector<int>{second});
    EXPECT_NEAR(manager()->getFinalStageCurrentTime(), 0.5f, kFrameTolerance);
}

// The fade starts from the player's setting, 0.8, not from the track's full volume: halfway
// through the two seconds both read 0.4, where a start from 1 would give 0.5. A frame moves the
// volume by 0.8 / 120, about 0.007, so the tolerance of 0.02 covers some three frames.
TEST_F(FinalStageMusicTest, TheMusicFadesToSilenceOverTwoSecondsThenStopsAndTheVolumeComesBack) {
    manager()->setBGMVolume(0.8f);
    const int track = startFinalStageTrack();
    FadingLayer* layer = addLayer();
    run(1.0);
    manager()->fadeOutFinalStageMusic(layer);

    run(1.0);
    EXPECT_NEAR(manager()->getBGMVolume(), 0.4f, 0.02f);
    EXPECT_NEAR(audio().getVolume(track), 0.4f, 0.02f);
    EXPECT_TRUE(isSounding(track));

    // The extra 0.05 s, three frames, makes sure the two seconds are over and the stop and the
    // restored volume can be seen.
    run(1.05);
    EXPECT_EQ(audio().getState(track), AudioState::ERROR);
    EXPECT_FLOAT_EQ(manager()->getBGMVolume(), 0.8f);
    ASSERT_FALSE(layer->received.empty());
    // Starting from the setting also checks the first step: no value may lie above 0.8 or above
    // the one before it.
    float previous = 0.8f;
    for (const auto& update : layer->received) {
        EXPECT_EQ(update.first, "change_volume");
        EXPECT_LE(update.second, previous);
        previous = update.second;
    }
    EXPECT_EQ(layer->received.back().second, 0.f) << "the last step is exactly the end value";
    EXPECT_EQ(count("No callback (Sound faded out)"), 0) << "a stopped track has no finish";
}

TEST_F(FinalStageMusicTest, ATrackEndingDuringTheFadeOnlyLogs) {
    const int track = startFinalStageTrack();
    FadingLayer* layer = addLayer();
    frame();
    // One second is left on the track and the fade takes two, so the track ends halfway through
    // it.
    ASSERT_TRUE(audio().setCurrentTime(track, 29.f));
    manager()->fadeOutFinalStageMusic(layer);
    run(2.5);
    EXPECT_EQ(count("No callback (Sound faded out)"), 1);
    // The volume comes back even though the fade had no track left to stop.
    EXPECT_FLOAT_EQ(manager()->getBGMVolume(), 1.f);
    EXPECT_TRUE(aliveIds().empty());
}

TEST_F(FinalStageMusicTest, LeavingTheSceneDuringAFadePutsThePlayersVolumesBack) {
    manager()->setBGMVolume(0.8f);
    manager()->setSFXVolume(0.6f);
    startFinalStageTrack();
    FadingLayer* layer = addLayer();
    frame();
    manager()->fadeOutFinalStageMusic(layer);
    manager()->fadeOutFinalStageSFX(layer, 5.f);
    run(1.0);
    // Proves the fade had begun; without it the check for 0.8 below could pass on a volume that
    // was never lowered.
    ASSERT_LT(manager()->getBGMVolume(), 0.8f);

    // After one second neither fade has reached its end, at 2 s and 5 s, so the volumes have to
    // come back without a last step.
    Director::getInstance()->replaceScene(engine::Scene::create());  // to the stage map
    frame();
    EXPECT_FLOAT_EQ(manager()->getBGMVolume(), 0.8f);
    EXPECT_FLOAT_EQ(manager()->getSFXVolume(), 0.6f);
    EXPECT_TRUE(aliveIds().empty());
}

// Halfway through five seconds the setting has gone from 0.6 to 0.3, and an effect started then
// takes that value. The effects are requested at game time 0 so that the repeat rule cannot drop
// any of them.
TEST_F(FinalStageMusicTest, TheEffectFadeQuietensOnlyEffectsStartedDuringIt) {
    manager()->setSFXVolume(0.6f);
    FadingLayer* layer = addLayer();
    frame();
    const int before = manager()->playSoundEffect(SoundEffect::Explosion, 0.f);
    manager()->fadeOutFinalStageSFX(layer, 5.f);

    run(2.5);
    const int during = manager()->playSoundEffect(SoundEffect::Explosion, 0.f);
    EXPECT_NEAR(audio().getVolume(during), 0.3f, 0.02f);
    run(0.1);
    EXPECT_EQ(audio().getState(before), AudioState::ERROR) << "it ended at the volume it began with";

    // The runs add up to 5.1 s, just past the end of the fade, when the setting must be back at
    // 0.6.
    run(2.5);
    EXPECT_FLOAT_EQ(manager()->getSFXVolume(), 0.6f);
    ASSERT_FALSE(layer->received.empty());
    EXPECT_EQ(layer->received.back(), (std::pair<std::string, float>{"change_sfx_volume", 0.f}));
    EXPECT_FLOAT_EQ(audio().getVolume(manager()->playSoundEffect(SoundEffect::Explosion, 0.f)), 0.6f);
}

TEST_F(FinalStageMusicTest, AMissingTrackLeavesPositionZeroAndAFadeWithoutALayerOrDurationDoesNothing) {
    removeSound("sound/bgm/FinalStageMusic.mp3");
    const int track = startFinalStageTrack();
    EXPECT_EQ(track, engine::AudioEngine::INVALID_AUDIO_ID);
    run(1.0);
    EXPECT_FLOAT_EQ(manager()->getFinalStageCurrentTime(), 0.f);
    // Pausing and resuming must also cope with the invalid id that the missing file left.
    manager()->pauseFinalStageMusic();
    manager()->resumeFinalStageMusic();

    lines_.clear();
    manager()->fadeOutFinalStageMusic(nullptr);
    manager()->fadeOutFinalStageSFX(nullptr, 1.f);
    // The layer is valid here, so the duration is the sole reason to refuse. NaN compares false
    // with everything, so a plain test for zero or less would let it through.
    manager()->fadeOutFinalStageSFX(addLayer(), std::numeric_limits<float>::quiet_NaN());
    // Three refused fades leave one line each.
    EXPECT_EQ(lines_.size(), 3u);
    // A fade started by mistake would have moved a volume by now.
    run(1.0);
    EXPECT_FLOAT_EQ(manager()->getSFXVolume(), 1.f);
    EXPECT_FLOAT_EQ(manager()->getBGMVolume(), 1.f);
}

}  // namespace
