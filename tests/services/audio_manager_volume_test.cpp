// The player's music and effect volumes: read from the settings store when the manager is made, applied
// to the current track at once (the music) or to later effects, kept when a setter gets a value outside
// 0..1, and written back only by saveVolumeLevels().

#include <cmath>
#include <limits>

#include "audio_manager_fixture.h"
#include "services/engine/storage/user_default.h"

namespace {

using engine::UserDefault;

TEST_F(AudioManagerTest, VolumesDefaultToFullWhenNothingIsStored) {
    EXPECT_FLOAT_EQ(manager()->getBGMVolume(), 1.f);
    EXPECT_FLOAT_EQ(manager()->getSFXVolume(), 1.f);
}

TEST_F(AudioManagerTest, StoredVolumesAreReadAtCreationAndUsedForNewSounds) {
    UserDefault::getInstance()->setFloatForKey("volume_bgm", 0.25f);
    UserDefault::getInstance()->setFloatForKey("volume_sfx", 0.75f);
    EXPECT_FLOAT_EQ(manager()->getBGMVolume(), 0.25f);
    EXPECT_FLOAT_EQ(manager()->getSFXVolume(), 0.75f);

    manager()->playMenuBackgroundMusic();
    EXPECT_FLOAT_EQ(audio().getVolume(manager()->getCurrentBackgroundMusicId()), 0.25f);
    EXPECT_FLOAT_EQ(audio().getVolume(manager()->playSoundEffect(SoundEffect::Override, 0.f)), 0.75f);
}

TEST_F(AudioManagerTest, TheMusicVolumeChangesTheCurrentTrackAtOnceAndCarriesIntoTheBattleLoop) {
    manager()->playBattleBackgroundMusic(1);
    const int intro = manager()->getCurrentBackgroundMusicId();
    frame();
    manager()->setBGMVolume(0.3f);
    EXPECT_FLOAT_EQ(audio().getVolume(intro), 0.3f);
    EXPECT_FLOAT_EQ(backend_->volume(intro), 0.3f);

    run(1.2);  // the intro hands over to the loop
    EXPECT_FLOAT_EQ(audio().getVolume(manager()->getCurrentBackgroundMusicId()), 0.3f);
}

TEST_F(AudioManagerTest, SavedVolumesSurviveARestartAndUnsavedOnesDoNot) {
    manager()->setBGMVolume(0.3f);
    manager()->setSFXVolume(0.6f);
    manager()->saveVolumeLevels();
    manager()->setBGMVolume(0.9f);  // moved on the slider, not saved

    AudioManager::destroyInstance();
    UserDefault::destroyInstance();  // read the file again, as a new launch does
    EXPECT_FLOAT_EQ(manager()->getBGMVolume(), 0.3f);
    EXPECT_FLOAT_EQ(manager()->getSFXVolume(), 0.6f);
    EXPECT_FLOAT_EQ(UserDefault::getInstance()->getFloatForKey("volume_bgm", -1.f), 0.3f);
}

TEST_F(AudioManagerTest, AVolumeOutsideZeroToOneIsRefusedAndTheOldOneKept) {
    manager()->playMenuBackgroundMusic();
    const int music = manager()->getCurrentBackgroundMusicId();
    manager()->setBGMVolume(0.5f);
    manager()->setSFXVolume(0.5f);
    for (float bad : {-0.1f, 1.5f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        lines_.clear();
        manager()->setBGMVolume(bad);
        manager()->setSFXVolume(bad);
        EXPECT_FLOAT_EQ(manager()->getBGMVolume(), 0.5f);
        EXPECT_FLOAT_EQ(manager()->getSFXVolume(), 0.5f);
        EXPECT_FLOAT_EQ(audio().getVolume(music), 0.5f);
        EXPECT_EQ(lines_.size(), 2u);
    }
    for (float edge : {0.f, 1.f}) {
        manager()->setBGMVolume(edge);
        EXPECT_FLOAT_EQ(manager()->getBGMVolume(), edge);
    }
}

TEST_F(AudioManagerTest, AStoredVolumeOutsideZeroToOneReadsAsFull) {
    UserDefault::getInstance()->setFloatForKey("volume_bgm", 7.f);
    UserDefault::getInstance()->setFloatForKey("volume_sfx", 0.2f);
    EXPECT_FLOAT_EQ(manager()->getBGMVolume(), 1.f);
    EXPECT_FLOAT_EQ(manager()->getSFXVolume(), 0.2f);
    EXPECT_EQ(lines_.size(), 1u);
}

}  // namespace
