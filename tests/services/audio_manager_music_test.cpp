// Screen and battle music: one track at a time, a screen entered again keeps its music, the battle intro
// hands over to its loop, and missing files leave the game silent but running.

#include <functional>
#include <string>

#include "audio_manager_fixture.h"

namespace {

using engine::AudioState;

// One row for each track that a single call starts. `play` is a std::function so that
// playBattleBackgroundMusic(2), which needs an argument, fits the same table as the calls without
// one. `kind` is compared with bgm_in_play, and the two lines with the texts gathered in lines_.
struct ScreenMusic {
    const char* name;
    std::function<void(AudioManager*)> play;
    std::string file;
    int kind;
    const char* playingLine;
    const char* alreadyLine;
    // Decides both checks made after the file's end: true expects the same id to be sounding
    // still, false expects no live id at all.
    bool loops;
};

// Battle variant 2 stands here because it keeps one id throughout. Variant 1 begins with an intro
// and changes its id at the handover, which the same-id check below could not follow, so it has
// its own test.
const ScreenMusic kScreens[] = {
    {"menu", [](AudioManager* m) { m->playMenuBackgroundMusic(); }, "sound/bgm/menu_loop.mp3",
     AudioManager::BGM_MENU, "Playing menu bgm.", "Menu bgm already in play.", true},
    {"rewards", [](AudioManager* m) { m->playRewardsBackgroundMusic(); }, "sound/bgm/stage_clear.mp3",
     AudioManager::BGM_REWARDS, "Playing rewards bgm.", "Rewards bgm already in play.", false},
    {"credits", [](AudioManager* m) { m->playCreditsBackgroundMusic(); }, "sound/bgm/credits.mp3",
     AudioManager::BGM_CREDITS, "Playing credits bgm.", "Credits bgm already in play.", true},
    {"battle variant 2", [](AudioManager* m) { m->playBattleBackgroundMusic(2); }, "sound/bgm/stage_2.mp3",
     AudioManager::BGM_BATTLE, "Playing battle bgm.", "Stage bgm already in play.", true},
};

TEST_F(AudioManagerTest, EachScreenStartsItsMusicOnceAndLoopsOrEndsAsItShould) {
    for (const ScreenMusic& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        // All rows share one manager, so the lines are emptied for each row; otherwise the counts
        // of 1 below could include what an earlier row left.
        lines_.clear();
        manager()->stopBattleBackgroundMusic();  // any stop sets "none"
        screen.play(manager());
        const int id = manager()->getCurrentBackgroundMusicId();
        EXPECT_EQ(soundingFile(id), screen.file);
        EXPECT_EQ(bgm_in_play, screen.kind);

        screen.play(manager());  // the screen entered a second time
        EXPECT_EQ(manager()->getCurrentBackgroundMusicId(), id) << "the music must not restart";
        // Two calls must give one line of each sort. A track that restarted would give the playing
        // line twice and the other one not at all.
        EXPECT_EQ(count(screen.playingLine), 1);
        EXPECT_EQ(count(screen.alreadyLine), 1);

        run(2.5);  // past the end of every file
        EXPECT_EQ(isSounding(id), screen.loops);
        // A finished track must also give up its id, not just fall silent: the rewards row leaves
        // 0 live ids, the looping rows leave 1.
        EXPECT_EQ(aliveIds().size(), screen.loops ? 1u : 0u);
    }
}

TEST_F(AudioManagerTest, SwitchingScreensStopsThePreviousTrack) {
    manager()->playMenuBackgroundMusic();
    const int menu = manager()->getCurrentBackgroundMusicId();
    frame();
    manager()->playCreditsBackgroundMusic();
    // The tests read ERROR as the sign that an id is gone, whether its sound was stopped or came
    // to its end.
    EXPECT_EQ(audio().getState(menu), AudioState::ERROR);
    EXPECT_EQ(aliveIds(), std::vector<int>{manager()->getCurrentBackgroundMusicId()});
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_CREDITS);

    // The credits have replaced the menu's kind, so the menu counts as a new screen here and its
    // track has to start again.
    manager()->playMenuBackgroundMusic();
    EXPECT_EQ(soundingFile(manager()->getCurrentBackgroundMusicId()), "sound/bgm/menu_loop.mp3");
    EXPECT_EQ(aliveIds().size(), 1u);
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_MENU);
}

TEST_F(AudioManagerTest, FileNamesOfScreenMusicAreThePathsThatArePlayed) {
    EXPECT_EQ(AudioManager::getFileNameOfMenuBGM(), "sound/bgm/menu_loop.mp3");
    EXPECT_EQ(AudioManager::getFileNameOfRewardsBGM(), "sound/bgm/stage_clear.mp3");
    EXPECT_EQ(AudioManager::getFileNameOfCreditsBGM(), "sound/bgm/credits.mp3");
}

TEST_F(AudioManagerTest, BattleIntroPlaysOnceThenTheLoopTakesOverInTheSameFrame) {
    manager()->playBattleBackgroundMusic(1);
    const int intro = manager()->getCurrentBackgroundMusicId();
    EXPECT_EQ(soundingFile(intro), "sound/bgm/stage_intro.mp3");
    EXPECT_FALSE(audio().isLoop(intro));

    // The bound of 120 frames, two seconds at 60 a second, keeps the test from hanging on an intro
    // that never ends. The length check below would then see 2.0 and fail.
    int frames = 0;
    while (audio().getState(intro) != AudioState::ERROR && frames < 120) {
        EXPECT_EQ(manager()->getCurrentBackgroundMusicId(), intro);
        frame();
        ++frames;
    }
    // There are two frames of slack: an intro seen to end after 61 frames gives 1.017 and passes,
    // while 63 frames give 1.05 and fail.
    EXPECT_NEAR(frames / 60.0, 1.0, 2.0 / 60.0) << "the intro lasts its file's length";
    // The frame the intro ended in has already made the loop the current track.
    const int loop = manager()->getCurrentBackgroundMusicId();
    // The loop is a sound of its own, so an id kept from before the handover no longer names the
    // current track.
    EXPECT_NE(loop, intro);
    EXPECT_EQ(soundingFile(loop), "sound/bgm/stage_loop.mp3");
    EXPECT_TRUE(audio().isLoop(loop));

    run(5.0);  // several times the loop's length
    EXPECT_EQ(manager()->getCurrentBackgroundMusicId(), loop);
    EXPECT_TRUE(isSounding(loop));
    EXPECT_EQ(aliveIds(), std::vector<int>{loop});
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_BATTLE);
}

// Each half cuts the intro at 0.5 s of its one second, then runs 2 s more, well past the moment it
// would have ended. A handover still pending would show up as a live id that should not be there.
TEST_F(AudioManagerTest, AnIntroThatIsStoppedOrReplacedNeverStartsTheLoop) {
    manager()->playBattleBackgroundMusic(1);
    run(0.5);
    manager()->stopBattleBackgroundMusic();
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_NONE);
    run(2.0);
    EXPECT_TRUE(aliveIds().empty());

    manager()->playBattleBackgroundMusic(1);
    run(0.5);
    manager()->playMenuBackgroundMusic();
    run(2.0);
    EXPECT_EQ(aliveIds(), std::vector<int>{manager()->getCurrentBackgroundMusicId()});
    EXPECT_EQ(soundingFile(manager()->getCurrentBackgroundMusicId()), "sound/bgm/menu_loop.mp3");
}

// Pausing acts on BGM_BATTLE only and resuming on BGM_BATTLE_PAUSED only. The test makes each call
// from a wrong state as well, where neither the kind nor the track may change.
TEST_F(AudioManagerTest, BattleMusicPausesAndResumesOnlyFromTheRightState) {
    manager()->playMenuBackgroundMusic();
    manager()->pauseBattleBackgroundMusic();
    manager()->resumeBattleBackgroundMusic();
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_MENU);
    EXPECT_TRUE(isSounding(manager()->getCurrentBackgroundMusicId())) << "menu music is not battle music";

    manager()->playBattleBackgroundMusic(2);
    const int id = manager()->getCurrentBackgroundMusicId();
    manager()->resumeBattleBackgroundMusic();  // not paused: nothing
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_BATTLE);
    run(0.5);
    manager()->pauseBattleBackgroundMusic();
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_BATTLE_PAUSED);
    EXPECT_EQ(audio().getState(id), AudioState::PAUSED);
    // The position serves as the base for two checks: it must be the same after a second of paused
    // frames, and half a second further on after the resume, which shows that the track went on
    // rather than started over.
    const float heldAt = audio().getCurrentTime(id);
    manager()->pauseBattleBackgroundMusic();  // already paused: nothing
    run(1.0);
    EXPECT_FLOAT_EQ(audio().getCurrentTime(id), heldAt);

    manager()->resumeBattleBackgroundMusic();
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_BATTLE);
    run(0.5);
    // One and a half frames, 0.025 s, allow for a frame gained or lost around the resume.
    EXPECT_NEAR(audio().getCurrentTime(id), heldAt + 0.5f, 1.5f / 60.f);

    manager()->pauseBattleBackgroundMusic();
    manager()->stopBattleBackgroundMusic();  // stops whatever the state
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_NONE);
    EXPECT_EQ(audio().getState(id), AudioState::ERROR);
}

TEST_F(AudioManagerTest, MusicDownloadedIntoTheWritableFolderWinsOverTheShippedFile) {
    // Two files now share one relative name. The "writable:" in front of the result tells which of
    // them was opened.
    writeSound("sound/bgm/menu_loop.mp3", 2.0, /*inWritableFolder=*/true);
    manager()->playMenuBackgroundMusic();
    EXPECT_EQ(soundingFile(manager()->getCurrentBackgroundMusicId()), "writable:sound/bgm/menu_loop.mp3");
}

TEST_F(AudioManagerTest, AMissingMusicFileKeepsTheKindOfMusicAndTheGameGoesOn) {
    // The credits play first so that there is a kind to keep: the old track is stopped before the
    // new one is known to start, but bgm_in_play still says BGM_CREDITS when that start fails.
    manager()->playCreditsBackgroundMusic();
    removeSound("sound/bgm/menu_loop.mp3");
    lines_.clear();
    manager()->playMenuBackgroundMusic();
    EXPECT_EQ(manager()->getCurrentBackgroundMusicId(), engine::AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_CREDITS);
    EXPECT_TRUE(aliveIds().empty()) << "the previous track was stopped";
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(lines_[0], "Playing menu bgm.");
    EXPECT_NE(lines_[1].find("sound/bgm/menu_loop.mp3"), std::string::npos) << lines_[1];

    manager()->setBGMVolume(0.5f);  // no track to apply it to
    EXPECT_FLOAT_EQ(manager()->getBGMVolume(), 0.5f);
    run(1.0);
}

TEST_F(AudioManagerTest, AMissingBattleLoopLeavesSilenceAfterTheIntro) {
    removeSound("sound/bgm/stage_loop.mp3");
    manager()->playBattleBackgroundMusic(1);
    run(1.5);
    EXPECT_EQ(manager()->getCurrentBackgroundMusicId(), engine::AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_BATTLE);
    EXPECT_TRUE(aliveIds().empty());
    // These calls meet the battle kind together with an invalid id. No check follows them, so the
    // test asks only that they return.
    manager()->pauseBattleBackgroundMusic();
    manager()->resumeBattleBackgroundMusic();
    manager()->setBGMVolume(0.2f);
}

}  // namespace
