// Sound effects: file names by value, repeats within 0.3 s of game time dropped per name, game time 0
// always heard, the effect volume taken at the start of each effect, and the effect profile's limit.

#include <string>
#include <utility>
#include <vector>

#include "audio_manager_fixture.h"

namespace {

using engine::AudioEngine;

// One request: a name and a game time; a name "clear" empties the history instead.
using Request = std::pair<std::string, float>;

// The two lists run in parallel, so a "clear" request needs its own entry in heard although the
// test skips over it.
struct SuppressionCase {
    const char* what;
    std::vector<Request> requests;
    std::vector<bool> heard;  // per request ("clear" counts as not heard)
};

const SuppressionCase kSuppression[] = {
    {"0.2 s apart", {{"explosion.mp3", 5.0f}, {"explosion.mp3", 5.2f}}, {true, false}},
    {"0.31 s apart", {{"explosion.mp3", 5.0f}, {"explosion.mp3", 5.31f}}, {true, true}},
    {"earlier time counts by distance", {{"explosion.mp3", 5.2f}, {"explosion.mp3", 5.0f}}, {true, false}},
    {"a dropped request keeps the stored time",
     {{"explosion.mp3", 5.0f}, {"explosion.mp3", 5.2f}, {"explosion.mp3", 5.4f}},
     {true, false, true}},
    {"time 0 always plays",
     {{"explosion.mp3", 0.f}, {"explosion.mp3", 0.f}, {"explosion.mp3", 0.f}},
     {true, true, true}},
    {"time 0 neither reads nor writes the history",
     {{"explosion.mp3", 5.0f}, {"explosion.mp3", 0.f}, {"explosion.mp3", 5.1f}},
     {true, true, false}},
    {"different effects never suppress each other",
     {{"explosion.mp3", 5.0f}, {"level_up.mp3", 5.0f}},
     {true, true}},
    {"clearing the history",
     {{"explosion.mp3", 5.0f}, {"clear", 0.f}, {"explosion.mp3", 5.1f}},
     {true, false, true}},
};

TEST_F(AudioManagerTest, RepeatsWithinAThirdOfASecondOfGameTimePlayOnce) {
    for (const SuppressionCase& c : kSuppression) {
        SCOPED_TRACE(c.what);
        // The rows share one manager and mostly the same name and time, so a 5.0 left by one row
        // would silence the first request of the next.
        manager()->clearSoundEffectsHistory();
        // Guards the indexing of heard below against a row with lists of different length.
        ASSERT_EQ(c.requests.size(), c.heard.size());
        for (size_t i = 0; i < c.requests.size(); ++i) {
            const Request& request = c.requests[i];
            if (request.first == "clear") {
                manager()->clearSoundEffectsHistory();
                continue;
            }
            // Game time is just an argument here: no frame runs between the requests of a row, so
            // the gaps come from the table and not from the clock.
            const int id = manager()->playSoundEffect(request.first, request.second);
            EXPECT_EQ(id != AudioEngine::INVALID_AUDIO_ID, c.heard[i]) << "request " << i;
            if (c.heard[i]) {
                EXPECT_EQ(soundingFile(id), "sound/sfx/" + request.first);
            }
        }
        run(1.0);  // let every effect end, so the profile limit plays no part
    }
}

// The array is in order of the enum's values, so the index is the value. A new effect has to
// extend the array and this loop, the fixture's loop that writes the files, and the first invalid
// value, 15, in the next test.
TEST_F(AudioManagerTest, EachSoundEffectValuePlaysItsFile) {
    const char* const files[] = {
        "ascension.mp3",       "resurrection.mp3",     "override.mp3",
        "flask_container.mp3", "daisetsu_fainted.mp3", "funatsu_strong_attack.mp3",
        "zombie_attack.mp3",   "zombie_spawn.mp3",     "boss_spawn.mp3",
        "zombie_defeated.mp3", "nakamura_damaged.mp3", "skill_nakamura.mp3",
        "explosion.mp3",       "level_up.mp3",         "exotic_matter_drop.mp3",
    };
    for (int value = 0; value <= 14; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(getSoundEffectFileName(static_cast<SoundEffect>(value)), files[value]);
        // Game time 0 bypasses the repeat history, so no earlier request can affect the result.
        const int id = manager()->playSoundEffect(static_cast<SoundEffect>(value), 0.f);
        EXPECT_EQ(soundingFile(id), std::string("sound/sfx/") + files[value]);
        // The files last 0.5 s, so one second ends each effect before the next; otherwise the
        // fifteen would run into the limit of ten.
        run(1.0);
    }
    // Ties the last index to its enumerator, which the casts above cannot do.
    EXPECT_EQ(getSoundEffectFileName(SoundEffect::ExoticMatterDrop), "exotic_matter_drop.mp3");
}

TEST_F(AudioManagerTest, AValueThatNamesNoEffectPlaysNothing) {
    lines_.clear();
    // 15 is one past the last effect, and -1 checks the lower bound.
    for (int value : {15, 100, -1}) {
        EXPECT_EQ(getSoundEffectFileName(static_cast<SoundEffect>(value)), "");
        EXPECT_EQ(manager()->playSoundEffect(static_cast<SoundEffect>(value), 0.f),
                  AudioEngine::INVALID_AUDIO_ID);
    }
    EXPECT_EQ(manager()->playSoundEffect("", 3.f), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(aliveIds().empty());
    // A request without a file name is dropped without a log line.
    EXPECT_TRUE(lines_.empty());
}

TEST_F(AudioManagerTest, TheEffectVolumeAppliesToEffectsStartedAfterTheChange) {
    const int before = manager()->playSoundEffect(SoundEffect::Explosion, 0.f);
    manager()->setSFXVolume(0.4f);
    const int after = manager()->playSoundEffect(SoundEffect::Explosion, 0.f);
    frame();
    // Both the engine's figure and the back end's are read, since either could change without the
    // other.
    EXPECT_FLOAT_EQ(audio().getVolume(before), 1.f);
    EXPECT_FLOAT_EQ(backend_->volume(before), 1.f);
    EXPECT_FLOAT_EQ(audio().getVolume(after), 0.4f);
}

// The music starts first on purpose: if it took one of the ten places, only nine effects would
// start.
TEST_F(AudioManagerTest, AtMostTenEffectsSoundAtOnceAndMusicIsNotCounted) {
    manager()->playMenuBackgroundMusic();
    int started = 0;
    for (int i = 0; i < 11; ++i) {
        // The comparison adds 1 for a started effect and 0 for a refused one.
        started +=
            manager()->playSoundEffect(SoundEffect::ZombieAttack, 0.f) != AudioEngine::INVALID_AUDIO_ID;
    }
    EXPECT_EQ(started, 10);
    // Music must still start while the effects have used up their limit.
    manager()->playCreditsBackgroundMusic();
    EXPECT_TRUE(isSounding(manager()->getCurrentBackgroundMusicId()));
    // 0.6 s is 36 frames, just past the 0.5 s length of the effect files.
    run(0.6);  // the effects end and free their places
    EXPECT_NE(manager()->playSoundEffect(SoundEffect::ZombieAttack, 0.f), AudioEngine::INVALID_AUDIO_ID);
}

TEST_F(AudioManagerTest, AMissingEffectFileGivesNoSound) {
    removeSound("sound/sfx/boss_spawn.mp3");
    EXPECT_EQ(manager()->playSoundEffect(SoundEffect::BossSpawn, 2.f), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(manager()->playSoundEffect("no_such_effect.mp3", 0.f), AudioEngine::INVALID_AUDIO_ID);
    // Another effect at the same game time still plays, so the failed request blocks nothing but
    // itself.
    EXPECT_NE(manager()->playSoundEffect(SoundEffect::Explosion, 2.f), AudioEngine::INVALID_AUDIO_ID);
    run(1.0);
}

}  // namespace
