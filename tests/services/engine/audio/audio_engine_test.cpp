/*
 * Drives the audio engine singleton through a headless back end, so sound time moves only when a
 * test calls update() and positions, states and callbacks can be checked exactly. The fixture
 * gives each test a new engine, a temporary folder with two short tones and a list that captures
 * log lines. Tests start sounds with play2d(), which returns an id, step the clock, then query the
 * engine by that id. A started sound stays INITIALIZING until the next update, and once it has
 * ended or been stopped its id reads as ERROR.
 */
#include "services/engine/audio/audio_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "audio_test_files.h"
#include "services/engine/audio/headless_audio_backend.h"
#include "services/engine/core/log.h"
#include "support/test_paths.h"

namespace {

using engine::AudioEngine;
using engine::AudioProfile;
using engine::AudioState;

constexpr float kFrame = 1.0f / 60.0f;

// A fresh engine over a headless back end the test can look into, and a folder of sound files that the
// engine finds by the names the game would use.
class AudioEngineTest : public testing::Test {
  protected:
    // The order matters: the files must exist before a test plays them, and the old engine is
    // destroyed before the first audio() call, so that the back end and path resolver land on the
    // instance the test will use.
    void SetUp() override {
        dir_ = velmora_test::makeTempDir();
        ASSERT_FALSE(dir_.empty());
        writeWav("one_second.wav", 1.0);
        writeWav("two_seconds.wav", 2.0);
        AudioEngine::destroyInstance();
        auto backend = std::make_unique<engine::HeadlessAudioBackend>();
        // The pointer is taken before the move because ownership passes to the engine. It is only
        // borrowed, and is valid for as long as the engine keeps this back end.
        backend_ = backend.get();
        audio().setBackend(std::move(backend));
        // An empty name resolves to the folder itself with a trailing slash, which is how the ""
        // case in the first test reaches the engine without naming a file.
        audio().setPathResolver([this](const std::string& path) { return dir_ + "/" + path; });
        engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is removed first; nothing logged while the engine
        // is torn down can then reach logLines_.
        engine::setLogSink(nullptr);
        AudioEngine::destroyInstance();
        velmora_test::removeTempDir(dir_);
    }

    AudioEngine& audio() { return AudioEngine::getInstance(); }

    // A 8 kHz mono tone of the given length.
    void writeWav(const std::string& name, double seconds) {
        audio_test::WavLayout layout;
        layout.sampleRate = 8000;
        layout.channels = 1;
        // The cast drops any fraction of a frame. The lengths used here come out whole, such as
        // 1.25 s giving 10000 frames, so durations can be compared without a tolerance.
        layout.frames = static_cast<int64_t>(seconds * 8000);
        audio_test::writeFile(dir_ + "/" + name, audio_test::wavBytes(layout));
    }

    // Runs the audio clock for `seconds` in frames of 1/60 s.
    void run(double seconds) {
        // Rounding keeps a product just under a whole number from losing a frame: 1.95 s gives 117
        // updates and 0.1 s gives 6.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) audio().update(kFrame);
    }

    std::string dir_;
    // Owned by the engine. A test that replaces the back end must not use this pointer afterwards.
    engine::HeadlessAudioBackend* backend_ = nullptr;
    std::vector<std::string> logLines_;
};

TEST_F(AudioEngineTest, FilesThatCannotPlayGiveTheInvalidId) {
    audio_test::writeFile(dir_ + "/text.mp3", "not a sound at all, just some text");
    audio_test::writeFile(dir_ + "/empty.wav", "");
    // Twenty bytes cover the RIFF header (12) and the id and size of the "fmt " chunk (8), so the
    // file stops just before the first format field.
    audio_test::writeFile(dir_ + "/header_only.wav", audio_test::wavBytes({}).substr(0, 20));
    // A frame sync needs a 0xFF byte, so a run of zeros has nothing for an MP3 scan to hold on to.
    audio_test::writeFile(dir_ + "/zeros.mp3", std::string(4096, '\0'));
    for (const char* name : {"missing.mp3", "text.mp3", "empty.wav", "header_only.wav", "zeros.mp3", ""}) {
        // Emptied for each name so that the count below proves one log line per refused start, not
        // one for the whole loop.
        logLines_.clear();
        EXPECT_EQ(audio().play2d(name), AudioEngine::INVALID_AUDIO_ID) << name;
        ASSERT_EQ(logLines_.size(), 1u) << name;
        EXPECT_NE(logLines_[0].find(std::string("cannot play \"") + name + "\""), std::string::npos)
            << logLines_[0];
    }
    // A file that appears later plays then: failures are not cached.
    writeWav("missing.mp3", 0.5);
    EXPECT_NE(audio().play2d("missing.mp3"), AudioEngine::INVALID_AUDIO_ID);
}

TEST_F(AudioEngineTest, RecognisesFilesByContentNotName) {
    // WAVE bytes under an .mp3 name: judging by the extension would send them to the wrong parser,
    // and the 1.25 s duration shows that the header was really read.
    writeWav("really_a_wav.mp3", 1.25);
    const int id = audio().play2d("really_a_wav.mp3");
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_FLOAT_EQ(audio().getDuration(id), 1.25f);
}

TEST_F(AudioEngineTest, PositionAdvancesWithUpdatesAndHoldsWhilePaused) {
    const int id = audio().play2d("two_seconds.wav");
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    // play2d() only queues the sound. Its duration is known at once, but the state and position do
    // not move before the first update.
    EXPECT_EQ(audio().getState(id), AudioState::INITIALIZING);
    EXPECT_FLOAT_EQ(audio().getCurrentTime(id), 0.0f);
    EXPECT_FLOAT_EQ(audio().getDuration(id), 2.0f);

    audio().update(0.25f);  // the first update starts the sound and already counts
    EXPECT_EQ(audio().getState(id), AudioState::PLAYING);
    EXPECT_FLOAT_EQ(audio().getCurrentTime(id), 0.25f);
    audio().update(0.5f);
    EXPECT_FLOAT_EQ(audio().getCurrentTime(id), 0.75f);

    audio().pause(id);
    EXPECT_EQ(audio().getState(id), AudioState::PAUSED);
    // Five seconds is longer than the whole sound, so any time leaking into a paused sound would
    // end it and the position would no longer read 0.75.
    run(5.0);
    EXPECT_FLOAT_EQ(audio().getCurrentTime(id), 0.75f);
    audio().resume(id);
    EXPECT_EQ(audio().getState(id), AudioState::PLAYING);
    audio().update(0.5f);
    EXPECT_FLOAT_EQ(audio().getCurrentTime(id), 1.25f);

    // Negative, NaN and infinite steps must leave the clock alone. One accepted NaN would spoil
    // every later position, and infinity would run the sound past its end.
    for (float bad :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        audio().update(bad);
        EXPECT_FLOAT_EQ(audio().getCurrentTime(id), 1.25f) << bad;
    }
}

TEST_F(AudioEngineTest, PausedBeforeItStartsItBeginsAfterResume) {
    const int id = audio().play2d("one_second.wav");
    audio().pause(id);
    // Twice the length of the sound, so a pause that only took effect after the start would show
    // up as a finished sound.
    run(2.0);
    EXPECT_EQ(audio().getState(id), AudioState::PAUSED);
    EXPECT_FLOAT_EQ(audio().getCurrentTime(id), 0.0f);
    audio().resume(id);
    // Resuming returns to the state before the pause. This sound never started, so it is
    // INITIALIZING again and the next update starts it at 0.
    EXPECT_EQ(audio().getState(id), AudioState::INITIALIZING);
    audio().update(0.5f);
    EXPECT_FLOAT_EQ(audio().getCurrentTime(id), 0.5f);
}

// Pauses made by pauseAll() and pauses made on a single id are kept apart. resumeAll() lifts only
// the first kind, and a pause() or resume() on one id in between overrides what pauseAll() did to
// it.
TEST_F(AudioEngineTest, ResumeAllLeavesWhatTheGamePausedItself) {
    const int playing = audio().play2d("two_seconds.wav", true);
    const int pausedByGame = audio().play2d("two_seconds.wav", true);
    const int pausedAgain = audio().play2d("two_seconds.wav", true);
    const int resumedByGame = audio().play2d("two_seconds.wav", true);
    audio().update(0.5f);
    audio().pause(pausedByGame);

    audio().pauseAll();
    // This sound is already paused by pauseAll(), so the call changes no visible state. It turns
    // the pause into the game's own, which resumeAll() must then respect.
    audio().pause(pausedAgain);     // the game pauses it again while in the background
    audio().resume(resumedByGame);  // and resumes this one itself
    // pauseAll() acts on the sounds that exist when it is called. One started later is not held
    // back and begins at the next update.
    const int startedMeanwhile = audio().play2d("two_seconds.wav", true);
    for (int id : {playing, pausedByGame, pausedAgain}) EXPECT_EQ(audio().getState(id), AudioState::PAUSED);
    audio().update(0.25f);
    EXPECT_FLOAT_EQ(audio().getCurrentTime(playing), 0.5f);
    // Only the sound resumed by id moved during the last update, from 0.5 to 0.75, while the
    // others held at 0.5.
    EXPECT_FLOAT_EQ(audio().getCurrentTime(resumedByGame), 0.75f);

    audio().resumeAll();
    EXPECT_EQ(audio().getState(playing), AudioState::PLAYING);
    EXPECT_EQ(audio().getState(pausedByGame), AudioState::PAUSED);
    EXPECT_EQ(audio().getState(pausedAgain), AudioState::PAUSED);
    EXPECT_EQ(audio().getState(resumedByGame), AudioState::PLAYING);
    EXPECT_EQ(audio().getState(startedMeanwhile), AudioState::PLAYING);
    audio().update(0.25f);
    EXPECT_FLOAT_EQ(audio().getCurrentTime(playing), 0.75f);
    // Still at the 0.5 reached before the game paused it, having missed both later updates of
    // 0.25.
    EXPECT_FLOAT_EQ(audio().getCurrentTime(pausedByGame), 0.5f);

    audio().resumeAll();  // a second resumeAll has nothing left to resume
    EXPECT_EQ(audio().getState(pausedByGame), AudioState::PAUSED);
}

// pauseAll() also holds sounds that are queued but not yet started. The clock runs for the full
// length of the sound, and after resumeAll() it still begins from 0.
TEST_F(AudioEngineTest, SoundQueuedWhenAllArePausedWaitsForResumeAll) {
    const int id = audio().play2d("one_second.wav");
    audio().pauseAll();
    run(1.0);
    EXPECT_EQ(audio().getState(id), AudioState::PAUSED);
    audio().resumeAll();
    EXPECT_EQ(audio().getState(id), AudioState::INITIALIZING);
    audio().update(0.5f);
    EXPECT_FLOAT_EQ(audio().getCurrentTime(id), 0.5f);
}

TEST_F(AudioEngineTest, LoopingSoundWrapsAndNeverFinishes) {
    const int id = audio().play2d("one_second.wav", true);
    int finishes = 0;
    audio().setFinishCallback(id, [&](int, const std::string&) { ++finishes; });
    audio().update(0.75f);
    audio().update(0.5f);
    // 0.75 + 0.5 = 1.25, which wraps to 0.25 in a one-second sound. Starting again at 0 would lose
    // the overshoot and let loops drift.
    EXPECT_NEAR(audio().getCurrentTime(id), 0.25f, 1e-6);
    audio().update(3.5f);  // several laps in one update
    // 0.25 + 3.5 = 3.75, so three whole laps are taken off and 0.75 remains. Subtracting one
    // length per update would not be enough.
    EXPECT_NEAR(audio().getCurrentTime(id), 0.75f, 1e-6);
    run(30.0);
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(audio().getState(id), AudioState::PLAYING);
    EXPECT_TRUE(audio().isLoop(id));
}

TEST_F(AudioEngineTest, FinishFiresOnceThenTheIdIsInvalid) {
    const int id = audio().play2d("one_second.wav", false, 0.5f);
    std::vector<std::pair<int, std::string>> finished;
    std::vector<AudioState> stateSeenInCallback;
    audio().setFinishCallback(id, [&](int doneId, const std::string& path) {
        finished.emplace_back(doneId, path);
        // The state is asked for inside the callback to pin the order: the engine gives up the id
        // before it calls back, so the callback already sees ERROR.
        stateSeenInCallback.push_back(audio().getState(doneId));
    });
    // 59 frames come to about 0.983 s, just short of the end, so a finish reported one frame early
    // is caught.
    for (int frame = 0; frame < 59; ++frame) audio().update(kFrame);
    EXPECT_TRUE(finished.empty());
    // The sixtieth frame brings the clock to about 1 s. The one after it absorbs any rounding in
    // the sum and must not fire the callback again.
    audio().update(kFrame);
    audio().update(kFrame);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].first, id);
    EXPECT_EQ(finished[0].second, "one_second.wav");
    EXPECT_EQ(stateSeenInCallback[0], AudioState::ERROR);
    run(5.0);
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_EQ(audio().getState(id), AudioState::ERROR);
    EXPECT_FLOAT_EQ(audio().getCurrentTime(id), AudioEngine::TIME_UNKNOWN);
    // Besides dropping the id, the engine has to close the voice in the back end, or ended sounds
    // would pile up there.
    EXPECT_EQ(backend_->openVoiceCount(), 0u);
}

// A sound holds one finish callback at a time. Setting another replaces it, and setting nullptr
// removes it without keeping the sound from ending.
TEST_F(AudioEngineTest, ReplacedCallbackIsTheOneThatFires) {
    const int id = audio().play2d("one_second.wav");
    std::vector<std::string> calls;
    audio().setFinishCallback(id, [&](int, const std::string&) { calls.push_back("first"); });
    audio().setFinishCallback(id, [&](int, const std::string&) { calls.push_back("second"); });
    run(1.5);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});

    const int cleared = audio().play2d("one_second.wav");
    audio().setFinishCallback(cleared, [&](int, const std::string&) { calls.push_back("cleared"); });
    audio().setFinishCallback(cleared, nullptr);
    run(1.5);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    EXPECT_EQ(audio().getState(cleared), AudioState::ERROR);
}

TEST_F(AudioEngineTest, StopNeverFiresFinish) {
    int finishes = 0;
    auto count = [&](int, const std::string&) { ++finishes; };
    const int stopped = audio().play2d("one_second.wav");
    audio().setFinishCallback(stopped, count);
    audio().update(0.5f);
    audio().stop(stopped);
    EXPECT_EQ(audio().getState(stopped), AudioState::ERROR);
    // Three sounds share one counter, so a callback fired for any of them by stopAll() would be
    // noticed.
    for (int i = 0; i < 3; ++i) audio().setFinishCallback(audio().play2d("one_second.wav"), count);
    // At 0.9 s the three sounds are still 0.1 s from their end. The long run after stopAll() then
    // shows that no finish was left pending.
    audio().update(0.9f);
    audio().stopAll();
    run(3.0);
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(backend_->openVoiceCount(), 0u);
}

// With a limit of one instance, this works only if the ended sound gives up its slot before its
// callback runs. Otherwise the follow-up would be refused and music could not pass from intro to
// loop.
TEST_F(AudioEngineTest, FinishCallbackCanStartTheFollowUpUnderTheSameProfile) {
    const AudioProfile bgm{"bgm", 1, 0.0};
    const int intro = audio().play2d("one_second.wav", false, 0.8f, &bgm);
    // Starts as the invalid id, so the check after the update fails both when the callback never
    // ran and when its play2d() was refused.
    int loop = AudioEngine::INVALID_AUDIO_ID;
    audio().setFinishCallback(
        intro, [&](int, const std::string&) { loop = audio().play2d("two_seconds.wav", true, 0.8f, &bgm); });
    audio().update(0.9f);
    audio().update(0.2f);  // the intro ends here
    ASSERT_NE(loop, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(audio().getState(loop), AudioState::INITIALIZING);  // starts at the next update
    // The follow-up now holds the only slot, so a third start is refused even though the loop has
    // not begun to play.
    EXPECT_EQ(audio().play2d("two_seconds.wav", false, 1.0f, &bgm), AudioEngine::INVALID_AUDIO_ID);
    audio().update(0.25f);
    EXPECT_EQ(audio().getState(loop), AudioState::PLAYING);
    // The loop counts from its own first update. The 0.1 s by which the intro overshot its end is
    // not carried over to it.
    EXPECT_FLOAT_EQ(audio().getCurrentTime(loop), 0.25f);
}

// Both sounds reach their end in the same update and the callback of the first stops the second.
// The engine must look again before each call, so a sound stopped in the meantime gets none.
TEST_F(AudioEngineTest, SoundStoppedByAnEarlierCallbackDoesNotFire) {
    const int first = audio().play2d("one_second.wav");
    const int second = audio().play2d("one_second.wav");
    std::vector<int> fired;
    audio().setFinishCallback(first, [&](int id, const std::string&) {
        fired.push_back(id);
        audio().stop(second);
    });
    audio().setFinishCallback(second, [&](int id, const std::string&) { fired.push_back(id); });
    audio().update(1.5f);  // both end in the same update
    EXPECT_EQ(fired, std::vector<int>{first});
}

TEST_F(AudioEngineTest, ProfileLimitsInstancesByName) {
    const AudioProfile sfx{"sfx", 3, 0.0};
    // A separate object with the same name. The three starts below mix both, so the fourth is
    // refused only if instances are counted by name and not by the profile's address.
    const AudioProfile sameName{"sfx", 3, 0.0};
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(audio().play2d("one_second.wav", false, 1.0f, i == 1 ? &sameName : &sfx));
    for (int id : ids) EXPECT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    logLines_.clear();
    EXPECT_EQ(audio().play2d("one_second.wav", false, 1.0f, &sfx), AudioEngine::INVALID_AUDIO_ID);
    // A refusal by a profile limit is normal during play and stays silent, unlike a file that
    // cannot be played, which logs a line.
    EXPECT_TRUE(logLines_.empty());
    // Other profiles and sounds without a profile are not counted.
    const AudioProfile other{"bgm", 1, 0.0};
    EXPECT_NE(audio().play2d("one_second.wav", false, 1.0f, &other), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(audio().play2d("one_second.wav"), AudioEngine::INVALID_AUDIO_ID);

    audio().pause(ids[0]);  // paused still counts
    EXPECT_EQ(audio().play2d("one_second.wav", false, 1.0f, &sfx), AudioEngine::INVALID_AUDIO_ID);
    audio().stop(ids[0]);
    // Stopping one of the three sounds frees exactly one slot: this start takes it and the next is
    // refused again.
    const int reuse = audio().play2d("one_second.wav", false, 1.0f, &sfx);
    EXPECT_NE(reuse, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(audio().play2d("one_second.wav", false, 1.0f, &sfx), AudioEngine::INVALID_AUDIO_ID);
    run(1.5);  // finished sounds free their slots
    EXPECT_NE(audio().play2d("one_second.wav", false, 1.0f, &sfx), AudioEngine::INVALID_AUDIO_ID);

    // A limit of 0 means no limit, so fifty sounds of one profile may exist at once.
    const AudioProfile unlimited{"ui", 0, 0.0};
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(audio().play2d("one_second.wav", false, 1.0f, &unlimited), AudioEngine::INVALID_AUDIO_ID);
}

TEST_F(AudioEngineTest, ProfileMinDelayRefusesStartsTooSoon) {
    // No instance limit here, so any refusal below comes from the 0.5 s minimum delay. That delay
    // is measured on the clock moved by update(), not in real time.
    const AudioProfile sfx{"sfx", 0, 0.5};
    EXPECT_NE(audio().play2d("one_second.wav", false, 1.0f, &sfx), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(audio().play2d("one_second.wav", false, 1.0f, &sfx), AudioEngine::INVALID_AUDIO_ID);
    audio().update(0.3f);
    EXPECT_EQ(audio().play2d("one_second.wav", false, 1.0f, &sfx), AudioEngine::INVALID_AUDIO_ID);
    audio().update(0.25f);  // 0.55 s after the start that counted: refusals do not restart the wait
    EXPECT_NE(audio().play2d("one_second.wav", false, 1.0f, &sfx), AudioEngine::INVALID_AUDIO_ID);
    // A start refused for a missing file does not count as a start either.
    audio().update(0.5f);
    EXPECT_EQ(audio().play2d("missing.wav", false, 1.0f, &sfx), AudioEngine::INVALID_AUDIO_ID);
    // Follows the failed start without an update between them. Had the missing file counted as a
    // start, the delay would refuse this one.
    EXPECT_NE(audio().play2d("one_second.wav", false, 1.0f, &sfx), AudioEngine::INVALID_AUDIO_ID);

    const AudioProfile noDelay{"bgm", 0, 0.0};
    EXPECT_NE(audio().play2d("one_second.wav", false, 1.0f, &noDelay), AudioEngine::INVALID_AUDIO_ID);
    // With a delay of 0, two starts may share the same instant.
    EXPECT_NE(audio().play2d("one_second.wav", false, 1.0f, &noDelay), AudioEngine::INVALID_AUDIO_ID);
}

TEST_F(AudioEngineTest, VolumeIsClampedAndNaNKeepsTheOldVolume) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float set;
        float expected;
    };
    const int id = audio().play2d("one_second.wav", false, 1.5f);
    EXPECT_FLOAT_EQ(audio().getVolume(id), 1.0f);
    // The order of the cases matters, because each starts from the volume the one before it left:
    // the first NaN must keep 0.6 and the second 0.25.
    for (const Case& c : {Case{0.3f, 0.3f}, Case{-2.0f, 0.0f}, Case{0.6f, 0.6f}, Case{nan, 0.6f},
                          Case{7.0f, 1.0f}, Case{0.25f, 0.25f}, Case{nan, 0.25f}}) {
        audio().setVolume(id, c.set);
        EXPECT_FLOAT_EQ(audio().getVolume(id), c.expected) << c.set;
        // The back end must receive the clamped value too. A getter that clamped on reading would
        // pass the line above and still send 7.0 to the output.
        EXPECT_FLOAT_EQ(backend_->volume(id), c.expected) << c.set;
    }
    logLines_.clear();
    // A new sound has no old volume to keep, so NaN falls back to full volume and leaves one log
    // line.
    const int quiet = audio().play2d("one_second.wav", false, nan);
    EXPECT_FLOAT_EQ(audio().getVolume(quiet), 1.0f);
    EXPECT_EQ(logLines_.size(), 1u);
    EXPECT_FLOAT_EQ(audio().getVolume(audio().play2d("one_second.wav", false, -0.5f)), 0.0f);
}

TEST_F(AudioEngineTest, SeekingMovesWithinTheSoundOnly) {
    const int id = audio().play2d("two_seconds.wav");
    audio().update(0.5f);
    EXPECT_TRUE(audio().setCurrentTime(id, 1.5f));
    EXPECT_FLOAT_EQ(audio().getCurrentTime(id), 1.5f);
    // Positions outside the sound are refused, not clamped: the call returns false and the
    // position stays at 1.5.
    for (float bad : {-0.1f, 2.5f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_FALSE(audio().setCurrentTime(id, bad)) << bad;
        EXPECT_FLOAT_EQ(audio().getCurrentTime(id), 1.5f) << bad;
    }
    int finishes = 0;
    audio().setFinishCallback(id, [&](int, const std::string&) { ++finishes; });
    // The exact end is still a valid target. The sound finishes at the next update and not inside
    // setCurrentTime().
    EXPECT_TRUE(audio().setCurrentTime(id, 2.0f));
    audio().update(kFrame);
    EXPECT_EQ(finishes, 1);
}

TEST_F(AudioEngineTest, LoopCanBeSwitchedOffWhilePlaying) {
    const int id = audio().play2d("one_second.wav", true);
    int finishes = 0;
    audio().setFinishCallback(id, [&](int, const std::string&) { ++finishes; });
    // The looping sound wraps to 0.75. With looping off, 0.2 more brings it to 0.95, still short
    // of the end, and a further 0.1 passes 1.0 and finishes it.
    audio().update(1.75f);
    audio().setLoop(id, false);
    EXPECT_FALSE(audio().isLoop(id));
    audio().update(0.2f);
    EXPECT_EQ(finishes, 0);
    audio().update(0.1f);
    EXPECT_EQ(finishes, 1);
}

TEST_F(AudioEngineTest, UnknownIdsAreIgnored) {
    const int live = audio().play2d("one_second.wav");
    // The second id is one the engine has not handed out in this test, which separates an unknown
    // id from the reserved invalid one.
    for (int id : {AudioEngine::INVALID_AUDIO_ID, live + 100}) {
        audio().stop(id);
        audio().pause(id);
        audio().resume(id);
        audio().setVolume(id, 0.5f);
        audio().setLoop(id, true);
        // The engine must drop a callback for an unknown id. If it were kept and called by the
        // update below, FAIL() would report it.
        audio().setFinishCallback(id, [](int, const std::string&) { FAIL(); });
        EXPECT_FALSE(audio().setCurrentTime(id, 0.0f));
        EXPECT_EQ(audio().getState(id), AudioState::ERROR);
        EXPECT_FLOAT_EQ(audio().getCurrentTime(id), AudioEngine::TIME_UNKNOWN);
        EXPECT_FLOAT_EQ(audio().getDuration(id), AudioEngine::TIME_UNKNOWN);
        EXPECT_FLOAT_EQ(audio().getVolume(id), 0.0f);
        EXPECT_FALSE(audio().isLoop(id));
    }
    audio().update(0.5f);
    EXPECT_EQ(audio().getState(live), AudioState::PLAYING);
    EXPECT_FLOAT_EQ(audio().getCurrentTime(live), 0.5f);
}

// preload() does not call back from within the call. Answers are held until the next update and
// come in the order of the requests, with failures in their place among them.
TEST_F(AudioEngineTest, PreloadAnswersOnTheNextUpdate) {
    std::vector<std::pair<std::string, bool>> answers;
    audio().preload("one_second.wav", [&](bool ok) { answers.emplace_back("one", ok); });
    audio().preload("missing.wav", [&](bool ok) { answers.emplace_back("missing", ok); });
    audio().preload("two_seconds.wav", [&](bool ok) {
        answers.emplace_back("two", ok);
        // A preload asked for from inside an answer waits one more update, so a callback that
        // keeps asking cannot trap the engine in a single one.
        audio().preload("one_second.wav", [&](bool again) { answers.emplace_back("again", again); });
    });
    // A null callback is allowed. The request still runs but adds nothing to the answers, which is
    // why the count ends at four.
    audio().preload("one_second.wav", nullptr);
    EXPECT_TRUE(answers.empty());
    audio().update(kFrame);
    const std::vector<std::pair<std::string, bool>> first = {
        {"one", true}, {"missing", false}, {"two", true}};
    EXPECT_EQ(answers, first);
    audio().update(kFrame);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[3], std::make_pair(std::string("again"), true));
}

TEST_F(AudioEngineTest, DurationsAreCachedUntilUncached) {
    // Fills the cache without an update, since the very next play2d() already gets the stored 1 s
    // and not the 3 s now in the file.
    audio().preload("one_second.wav", nullptr);
    writeWav("one_second.wav", 3.0);  // the file changes behind the cache
    const int cached = audio().play2d("one_second.wav");
    EXPECT_FLOAT_EQ(audio().getDuration(cached), 1.0f);

    audio().uncache("one_second.wav");
    EXPECT_FLOAT_EQ(audio().getDuration(audio().play2d("one_second.wav")), 3.0f);
    EXPECT_FLOAT_EQ(audio().getDuration(cached), 1.0f);  // a playing sound keeps its own

    writeWav("one_second.wav", 0.5);
    writeWav("two_seconds.wav", 0.25);
    audio().uncacheAll();
    // Both files were rewritten, so the two checks show that uncacheAll() drops every name used
    // here and not just the latest.
    EXPECT_FLOAT_EQ(audio().getDuration(audio().play2d("one_second.wav")), 0.5f);
    EXPECT_FLOAT_EQ(audio().getDuration(audio().play2d("two_seconds.wav")), 0.25f);
    EXPECT_EQ(audio().getState(cached), AudioState::INITIALIZING);  // uncaching never stops a sound
}

TEST_F(AudioEngineTest, ChangingTheBackendStopsEverySoundWithoutCallbacks) {
    int finishes = 0;
    const int id = audio().play2d("one_second.wav");
    audio().setFinishCallback(id, [&](int, const std::string&) { ++finishes; });
    audio().update(0.5f);
    // Passing nullptr does not leave the engine without output: the sound started below still gets
    // a back end and runs to its end.
    audio().setBackend(nullptr);
    EXPECT_EQ(audio().getState(id), AudioState::ERROR);
    backend_ = nullptr;  // destroyed with the old back end
    const int next = audio().play2d("one_second.wav");
    run(2.0);
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(audio().getState(next), AudioState::ERROR);  // played to its end on the new back end
}

TEST_F(AudioEngineTest, Mp3PlaysForItsTrueLength) {
    if (!audio_test::lameAvailable()) GTEST_SKIP() << "lame is not on PATH";
    audio_test::WavLayout layout;
    layout.frames = 2 * 44100;
    audio_test::writeFile(dir_ + "/source.wav", audio_test::wavBytes(layout));
    ASSERT_TRUE(audio_test::encodeMp3(dir_ + "/source.wav", dir_ + "/track.mp3", "-V 4"));
    const int id = audio().play2d("track.mp3");
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    // The tolerance is one MPEG-1 frame, 1152 / 44100 or about 0.026 s.
    EXPECT_NEAR(audio().getDuration(id), 2.0f, 1152.0f / 44100.0f);
    bool finished = false;
    audio().setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    // 117 frames reach 1.95 s, below the shortest accepted length of about 1.974 s. The 6 after
    // that reach 2.05 s, beyond the longest of about 2.026 s.
    run(1.95);
    EXPECT_FALSE(finished);
    run(0.1);
    EXPECT_TRUE(finished);
}

}  // namespace
