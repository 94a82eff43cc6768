#pragma once
// The one place that starts, stops, pauses and fades the background music and plays sound effects.
//
// Music: one background track at a time. `bgm_in_play` remembers what kind of music is in play, so a
// screen entered again does not restart its music. A screen's music (menu, rewards, credits, battle) stops
// the current track and starts its own at the music volume under the "bgm" profile (2 instances); the
// kind is recorded only when the engine gave a valid id, so a missing file leaves the previous kind.
// The battle's intro is chained to its loop by the intro's finish callback (a stopped intro never
// chains). The final-stage track plays once at full volume without a profile, and the final stage is
// timed against its playback position (getFinalStageCurrentTime), which follows the audio clock: unscaled
// frame time, not the battle speed.
//
// Stopping: every "stop the current track" stops it whether it is playing or paused. A track the game had
// paused (the final stage paused and then restarted) would otherwise stay alive and unreachable.
//
// Effects play once at the effect volume under the "sfx" profile (10 instances). A request at a game time
// within 0.3 s of the last play of the same file name is dropped; game time 0 always plays and leaves the
// history alone. Volume changes: the music volume applies to the current track at once, the effect volume
// only to effects started afterwards.
//
// Volumes are floats from 0 to 1, read from the settings store ("volume_bgm", "volume_sfx", default 1.0)
// when the manager is made and written back by saveVolumeLevels(). A setter given a value outside 0..1
// (or not a number) logs and keeps the old volume; a stored value outside 0..1 is replaced by 1.0.
//
// Paths: start-up (engine::setUpEngine) makes the audio engine resolve every path through the file
// utilities, so "sound/..." is found in the writable folder first, then in the asset folders; a name
// found nowhere gives the invalid id (and the engine's log line).
//
// Main thread only; finish callbacks arrive there from the frame loop's audio step.

#include <map>
#include <string>

#include "services/engine/audio/audio_profile.h"
#include "services/sound_effect.h"

namespace engine {
class Node;
}

// What music is in play: one of the AudioManager::BGM_* values; BGM_NONE at start-up and after a stop.
extern int bgm_in_play;

class AudioManager {
  public:
    static constexpr int BGM_NONE = 0;
    static constexpr int BGM_MENU = 1;
    static constexpr int BGM_REWARDS = 2;
    static constexpr int BGM_BATTLE = 3;
    static constexpr int BGM_BATTLE_PAUSED = 4;
    static constexpr int BGM_FINAL_STAGE = 5;  // playing or about to start
    static constexpr int BGM_FINAL_STAGE_PAUSED = 6;
    static constexpr int BGM_CREDITS = 7;

    // Created on first use, reading the volumes from the settings store.
    static AudioManager* getInstance();
    // Tests only: drops the manager (its history and volumes) and sets bgm_in_play back to BGM_NONE.
    // Sounds keep playing (destroy the audio engine as well for a silent start).
    static void destroyInstance();

    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Screen music.
    void playMenuBackgroundMusic();
    void playRewardsBackgroundMusic();
    void playCreditsBackgroundMusic();
    // Variant 2 loops "sound/bgm/stage_2.mp3"; any other plays the intro once, then loops the loop file.
    void playBattleBackgroundMusic(int variant);
    static std::string getFileNameOfMenuBGM();
    static std::string getFileNameOfRewardsBGM();
    static std::string getFileNameOfCreditsBGM();

    // Battle music; each does nothing in the wrong state, except the stop.
    void pauseBattleBackgroundMusic();
    void resumeBattleBackgroundMusic();
    void stopBattleBackgroundMusic();

    // Final stage: start marks the final-stage music as coming (stopping what plays); play starts it.
    void startFinalStageBackgroundMusic();
    void playFinalStageBackgoundMusic();
    // Playback position of the final-stage track in seconds; 0 unless its music is in play (also while
    // paused) or while the engine knows no position for it.
    float getFinalStageCurrentTime() const;
    void pauseFinalStageMusic();
    void resumeFinalStageMusic();
    void stopFinalStageBackgroundMusic();
    // Fades the current track to silence over 2 s through `layer`'s "change_volume" tween updates (which
    // the layer routes to setBGMVolume), then stops it and puts the music volume back (also when the
    // fade is cut short). If the track ends during the fade, its finish callback only logs.
    void fadeOutFinalStageMusic(engine::Node* layer);
    // Fades the effect volume to 0 over `duration` through `layer`'s "change_sfx_volume" updates (routed
    // to setSFXVolume), then puts it back (also when cut short). Effects already sounding are not changed.
    void fadeOutFinalStageSFX(engine::Node* layer, float duration);

    // Volumes.
    float getBGMVolume() const { return bgmVolume_; }
    void setBGMVolume(float volume);
    float getSFXVolume() const { return sfxVolume_; }
    void setSFXVolume(float volume);
    void saveVolumeLevels();

    // Effects; each returns the effect's audio id, or the invalid id when nothing was started.
    int playSoundEffect(const std::string& name, float gameTime);
    int playSoundEffect(SoundEffect effect, float gameTime);
    void clearSoundEffectsHistory();

    // The whole audio engine: the application going to the background and back, full-screen videos.
    void pauseAll();
    void resumeAll();
    // Drops every cached audio file (sounds that play go on).
    void unloadAudioFiles();

    // The id of the current background track (it may have ended since).
    int getCurrentBackgroundMusicId() const { return currentTrack_; }

  private:
    AudioManager();
    ~AudioManager();

    // Shared by the screen-music operations: switches to `file` unless `kind` is already in play.
    int switchScreenMusic(int kind, const char* alreadyInPlayLine, const char* playingLine,
                          const std::string& file, bool loop);
    void startBattleLoop();
    static float loadVolume(const char* key);

    engine::AudioProfile bgmProfile_;
    engine::AudioProfile sfxProfile_;
    float bgmVolume_ = 1.f;
    float sfxVolume_ = 1.f;
    int currentTrack_;
    std::map<std::string, float> soundEffectsHistory_;
};
