// The whole audio engine held and released around the application leaving for the background (the shell
// pauses the frame loop too), and cached audio dropped on the way back to the stage map.

#include "audio_manager_fixture.h"
#include "services/engine/core/director.h"

namespace {

using engine::AudioState;
using engine::Director;

TEST_F(AudioManagerTest, BackgroundHoldsMusicAndEffectsAndTheReturnResumesThem) {
    manager()->playMenuBackgroundMusic();
    const int music = manager()->getCurrentBackgroundMusicId();
    run(0.5);
    const int effect = manager()->playSoundEffect(SoundEffect::LevelUp, 0.f);
    frame();

    // Going to the background: the loop is paused, then every sound.
    Director::getInstance()->pause();
    manager()->pauseAll();
    const float musicAt = audio().getCurrentTime(music);
    const float effectAt = audio().getCurrentTime(effect);
    run(2.0);  // the audio step goes on with the loop paused
    EXPECT_EQ(audio().getState(music), AudioState::PAUSED);
    EXPECT_FLOAT_EQ(audio().getCurrentTime(music), musicAt);
    EXPECT_FLOAT_EQ(audio().getCurrentTime(effect), effectAt);

    // Back, the game was running: loop and sounds resume.
    Director::getInstance()->resume();
    manager()->resumeAll();
    run(0.25);
    EXPECT_TRUE(isSounding(music));
    EXPECT_NEAR(audio().getCurrentTime(music), musicAt + 0.25f, 1.5f / 60.f);
    run(0.5);
    EXPECT_EQ(audio().getState(effect), AudioState::ERROR) << "the effect played to its end";
}

TEST_F(AudioManagerTest, AGamePausedBeforeTheBackgroundComesBackSilent) {
    manager()->playBattleBackgroundMusic(2);
    const int music = manager()->getCurrentBackgroundMusicId();
    run(0.5);
    // The player pauses the battle, then the application leaves.
    Director::getInstance()->pause();
    manager()->pauseBattleBackgroundMusic();
    manager()->pauseAll();
    run(1.0);

    // The shell does not resume a loop that was paused; a later resumeAll (after a full-screen video)
    // must not wake the player's pause either.
    manager()->resumeAll();
    run(1.0);
    EXPECT_EQ(audio().getState(music), AudioState::PAUSED);
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_BATTLE_PAUSED);

    // The player's own continue brings the music back.
    Director::getInstance()->resume();
    manager()->resumeBattleBackgroundMusic();
    frame();
    EXPECT_TRUE(isSounding(music));
}

TEST_F(AudioManagerTest, UnloadingDropsCachedFilesSoAReplacedFileIsReadAgain) {
    manager()->playMenuBackgroundMusic();
    EXPECT_FLOAT_EQ(audio().getDuration(manager()->getCurrentBackgroundMusicId()), 2.f);
    manager()->stopBattleBackgroundMusic();
    writeSound("sound/bgm/menu_loop.mp3", 3.0);  // an update downloaded a new file

    manager()->playMenuBackgroundMusic();
    EXPECT_FLOAT_EQ(audio().getDuration(manager()->getCurrentBackgroundMusicId()), 2.f) << "still cached";
    manager()->unloadAudioFiles();
    EXPECT_TRUE(isSounding(manager()->getCurrentBackgroundMusicId())) << "unloading stops nothing";
    manager()->stopBattleBackgroundMusic();
    manager()->playMenuBackgroundMusic();
    EXPECT_FLOAT_EQ(audio().getDuration(manager()->getCurrentBackgroundMusicId()), 3.f);
}

}  // namespace
