/*
 * Keeps one current background track and starts sound effects beside it, through the shared audio
 * engine. bgm_in_play holds the kind of music and whether it is paused, and the requests, pauses
 * and resumes test it before they act. currentTrack_ is the engine's id that stops, pauses and
 * volume changes work on. The final stage takes two calls in order:
 * startFinalStageBackgroundMusic() silences the old track and claims the state, then
 * playFinalStageBackgoundMusic() starts the sound. Fades run as actions on a layer the caller
 * gives and put the former volume back at their end.
 */
#include "services/audio_manager.h"

#include <cmath>

#include "services/audio_fade_action.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/node.h"
#include "services/engine/storage/user_default.h"

using engine::AudioEngine;

int bgm_in_play = AudioManager::BGM_NONE;

namespace {

const char* const kMenuBgm = "sound/bgm/menu_loop.mp3";
const char* const kRewardsBgm = "sound/bgm/stage_clear.mp3";
const char* const kCreditsBgm = "sound/bgm/credits.mp3";
const char* const kBattleAlternativeBgm = "sound/bgm/stage_2.mp3";
const char* const kBattleIntroBgm = "sound/bgm/stage_intro.mp3";
const char* const kBattleLoopBgm = "sound/bgm/stage_loop.mp3";
const char* const kFinalStageBgm = "sound/bgm/FinalStageMusic.mp3";
const char* const kSoundEffectsFolder = "sound/sfx/";
const char* const kBgmVolumeKey = "volume_bgm";
const char* const kSfxVolumeKey = "volume_sfx";

constexpr float kFinalStageMusicFadeSeconds = 2.0f;
// Requests for the same effect closer together than this (in game time) play once.
constexpr float kRepeatWindowSeconds = 0.3f;

// Callbacks held by the audio engine and by actions reach the manager through this, so they do nothing
// once the manager is gone.
AudioManager* instance = nullptr;

AudioEngine& audio() {
    return AudioEngine::getInstance();
}

// NaN fails both comparisons, so it is refused like a value out of range.
bool isVolume(float volume) {
    return volume >= 0.f && volume <= 1.f;
}

}  // namespace

// Created on first use. The engine callbacks test instance instead of calling this, which would
// bring a destroyed manager back.
AudioManager* AudioManager::getInstance() {
    if (!instance) instance = new AudioManager();
    return instance;
}

void AudioManager::destroyInstance() {
    delete instance;
    instance = nullptr;
    // The variable is global and outlives the manager. Left at BGM_MENU, it would make the next
    // manager take the menu music for playing and start nothing.
    bgm_in_play = BGM_NONE;
}

AudioManager::AudioManager()
    : bgmProfile_{"bgm", 2, 0.0},
      sfxProfile_{"sfx", 10, 0.0},
      bgmVolume_(loadVolume(kBgmVolumeKey)),
      sfxVolume_(loadVolume(kSfxVolumeKey)),
      currentTrack_(AudioEngine::INVALID_AUDIO_ID) {}

AudioManager::~AudioManager() = default;

// A missing key gives full volume. A stored 1.5 is logged and read as 1.0, but stays in the store
// until saveVolumeLevels() writes over it.
float AudioManager::loadVolume(const char* key) {
    const float volume = engine::UserDefault::getInstance()->getFloatForKey(key, 1.f);
    if (isVolume(volume)) return volume;
    engine::log("AudioManager: the stored \"%s\" (%f) is not a volume from 0 to 1; using 1.0.", key, volume);
    return 1.f;
}

// Returns INVALID_AUDIO_ID when nothing new was started, either because this kind is already in
// play or because the engine refused the file. The new kind is recorded only after a successful
// start, so a failed one is tried again at the next request.
int AudioManager::switchScreenMusic(int kind, const char* alreadyInPlayLine, const char* playingLine,
                                    const std::string& file, bool loop) {
    if (bgm_in_play == kind) {
        engine::log("%s", alreadyInPlayLine);
        return AudioEngine::INVALID_AUDIO_ID;
    }
    engine::log("%s", playingLine);
    audio().stop(currentTrack_);
    currentTrack_ = audio().play2d(file, loop, bgmVolume_, &bgmProfile_);
    if (currentTrack_ != AudioEngine::INVALID_AUDIO_ID) bgm_in_play = kind;
    return currentTrack_;
}

void AudioManager::playMenuBackgroundMusic() {
    switchScreenMusic(BGM_MENU, "Menu bgm already in play.", "Playing menu bgm.", kMenuBgm, true);
}

void AudioManager::playRewardsBackgroundMusic() {
    switchScreenMusic(BGM_REWARDS, "Rewards bgm already in play.", "Playing rewards bgm.", kRewardsBgm,
                      false);
}

void AudioManager::playCreditsBackgroundMusic() {
    switchScreenMusic(BGM_CREDITS, "Credits bgm already in play.", "Playing credits bgm.", kCreditsBgm, true);
}

// Variant 2 is one looping track; any other value plays the intro once, and its finish callback
// starts the loop. If the music was already in play no callback is set, as there is no new intro
// to follow.
void AudioManager::playBattleBackgroundMusic(int variant) {
    const bool alternative = variant == 2;
    const int id = switchScreenMusic(BGM_BATTLE, "Stage bgm already in play.", "Playing battle bgm.",
                                     alternative ? kBattleAlternativeBgm : kBattleIntroBgm, alternative);
    if (alternative || id == AudioEngine::INVALID_AUDIO_ID) return;
    audio().setFinishCallback(id, [](int, const std::string&) {
        if (instance) instance->startBattleLoop();
    });
}

// bgm_in_play stays BGM_BATTLE over the handover. Storing the new id is what lets later pauses and
// stops reach the loop instead of the finished intro.
void AudioManager::startBattleLoop() {
    currentTrack_ = audio().play2d(kBattleLoopBgm, true, bgmVolume_, &bgmProfile_);
}

std::string AudioManager::getFileNameOfMenuBGM() {
    return kMenuBgm;
}
std::string AudioManager::getFileNameOfRewardsBGM() {
    return kRewardsBgm;
}
std::string AudioManager::getFileNameOfCreditsBGM() {
    return kCreditsBgm;
}

// Paused is a state of its own: a second pause does nothing, resuming answers to that state alone,
// and another screen's music is left untouched.
void AudioManager::pauseBattleBackgroundMusic() {
    if (bgm_in_play != BGM_BATTLE) return;
    audio().pause(currentTrack_);
    bgm_in_play = BGM_BATTLE_PAUSED;
}

void AudioManager::resumeBattleBackgroundMusic() {
    if (bgm_in_play != BGM_BATTLE_PAUSED) return;
    audio().resume(currentTrack_);
    bgm_in_play = BGM_BATTLE;
}

// Makes no check of the state, so it also ends a paused track. BGM_NONE lets the next request for
// any kind start afresh.
void AudioManager::stopBattleBackgroundMusic() {
    audio().stop(currentTrack_);
    bgm_in_play = BGM_NONE;
}

void AudioManager::startFinalStageBackgroundMusic() {
    engine::log("Starting Final Stage background music...");
    if (bgm_in_play == BGM_FINAL_STAGE) return;
    audio().stop(currentTrack_);
    bgm_in_play = BGM_FINAL_STAGE;
}

void AudioManager::playFinalStageBackgoundMusic() {
    engine::log("Audio BGM: Playing Intro");
    currentTrack_ = audio().play2d(kFinalStageBgm, false, 1.0f, nullptr);
}

// Gives 0 in every state but BGM_FINAL_STAGE, the paused one included, and also when the engine
// reports a negative position.
float AudioManager::getFinalStageCurrentTime() const {
    if (bgm_in_play != BGM_FINAL_STAGE) return 0.f;
    const float position = audio().getCurrentTime(currentTrack_);
    return position < 0.f ? 0.f : position;
}

void AudioManager::pauseFinalStageMusic() {
    if (bgm_in_play != BGM_FINAL_STAGE) return;
    audio().pause(currentTrack_);
    bgm_in_play = BGM_FINAL_STAGE_PAUSED;
}

void AudioManager::resumeFinalStageMusic() {
    if (bgm_in_play != BGM_FINAL_STAGE_PAUSED) return;
    audio().resume(currentTrack_);
    bgm_in_play = BGM_FINAL_STAGE;
}

void AudioManager::stopFinalStageBackgroundMusic() {
    bgm_in_play = BGM_NONE;
    audio().stop(currentTrack_);
}

// Track and volume are copied at the start, because both members can change during the two
// seconds. From 0.8 the value falls to 0; then the end step stops that very track before it sets
// 0.8 again, so the music does not swell up at the end.
void AudioManager::fadeOutFinalStageMusic(engine::Node* layer) {
    if (!layer) {
        engine::log("AudioManager: fadeOutFinalStageMusic needs a layer to run the fade on; nothing faded.");
        return;
    }
    const int track = currentTrack_;
    const float volume = bgmVolume_;
    audio().setFinishCallback(track,
                              [](int, const std::string&) { engine::log("No callback (Sound faded out)"); });
    layer->runAction(
        AudioFadeAction::create("change_volume", volume, 0.f, kFinalStageMusicFadeSeconds, [track, volume] {
            audio().stop(track);
            if (instance) instance->setBGMVolume(volume);
        }));
}

void AudioManager::fadeOutFinalStageSFX(engine::Node* layer, float duration) {
    if (!layer) {
        engine::log("AudioManager: fadeOutFinalStageSFX needs a layer to run the fade on; nothing faded.");
        return;
    }
    // Checked here because this duration comes from the caller; the music fade uses a constant.
    if (!std::isfinite(duration)) {
        engine::log("AudioManager: fadeOutFinalStageSFX needs a finite duration in seconds; nothing faded.");
        return;
    }
    // Kept apart from sfxVolume_, which may be lowered during the fade, so that the end step can
    // restore the value from before it.
    const float volume = sfxVolume_;
    layer->runAction(AudioFadeAction::create("change_sfx_volume", volume, 0.f, duration, [volume] {
        if (instance) instance->setSFXVolume(volume);
    }));
}

// A valid volume is kept for later tracks and also reaches the current one at once; a refused one
// changes neither.
void AudioManager::setBGMVolume(float volume) {
    if (!isVolume(volume)) {
        engine::log("AudioManager: music volume %f is not from 0 to 1; keeping %f.", volume, bgmVolume_);
        return;
    }
    bgmVolume_ = volume;
    if (currentTrack_ != AudioEngine::INVALID_AUDIO_ID) audio().setVolume(currentTrack_, volume);
}

// Only the stored value changes. It is read when an effect starts, so effects already sounding
// keep their volume.
void AudioManager::setSFXVolume(float volume) {
    if (!isVolume(volume)) {
        engine::log("AudioManager: effect volume %f is not from 0 to 1; keeping %f.", volume, sfxVolume_);
        return;
    }
    sfxVolume_ = volume;
}

// The setters do not store anything, so a changed volume lasts beyond this run only after this
// call.
void AudioManager::saveVolumeLevels() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setFloatForKey(kBgmVolumeKey, bgmVolume_);
    settings->setFloatForKey(kSfxVolumeKey, sfxVolume_);
}

// Drops a repeat of the same name within 0.3 seconds. After one at 10.0, a request at 10.2 is
// dropped and one at 10.4 plays, since a dropped request does not move the stored time. A gameTime
// of 0 skips both the check and the history.
int AudioManager::playSoundEffect(const std::string& name, float gameTime) {
    if (name.empty()) return AudioEngine::INVALID_AUDIO_ID;
    if (gameTime != 0.f) {
        auto last = soundEffectsHistory_.find(name);
        if (last != soundEffectsHistory_.end() &&
            std::fabs(last->second - gameTime) <= kRepeatWindowSeconds) {
            return AudioEngine::INVALID_AUDIO_ID;
        }
        soundEffectsHistory_[name] = gameTime;
    }
    return audio().play2d(kSoundEffectsFolder + name, false, sfxVolume_, &sfxProfile_);
}

int AudioManager::playSoundEffect(SoundEffect effect, float gameTime) {
    return playSoundEffect(getSoundEffectFileName(effect), gameTime);
}

// Needed when game time starts over: old times could lie within 0.3 seconds of new ones and
// swallow the first effects.
void AudioManager::clearSoundEffectsHistory() {
    soundEffectsHistory_.clear();
}

// Leaves bgm_in_play as it is, so resumeAll() has to undo it; the resume methods for one kind of
// music would see no paused state and do nothing.
void AudioManager::pauseAll() {
    audio().pauseAll();
}

void AudioManager::resumeAll() {
    audio().resumeAll();
}

void AudioManager::unloadAudioFiles() {
    audio().uncacheAll();
}
