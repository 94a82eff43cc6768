/*
 * Builds the world the audio tests run in: a temporary folder of silent WAVE files under the
 * game's sound names, an engine set up to read from it, and a recording back end placed under the
 * audio engine. The files are written first, then the back end is installed, then the base class
 * starts its scene; the teardown goes the other way. The back end notes the path a voice opened
 * and which voices are open, and the helpers use this with the engine's state to tell a test what
 * is sounding.
 */
#include "audio_manager_fixture.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "services/engine/engine_setup.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/storage/user_default.h"
#include "support/test_paths.h"

namespace {

// Low rate, one channel, 8 bits: a minute of sound is 60 KB.
constexpr uint32_t kSampleRate = 1000;

// Writes the lowest byte first: 1000 in four bytes becomes E8 03 00 00. At most four bytes may be
// asked for, as a shift by 32 or more is undefined for this type.
void putLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// At 1000 one-byte samples a second, 0.5 s gives 500 bytes of data and a file of 544.
std::string silentWave(double seconds) {
    const uint32_t dataBytes = static_cast<uint32_t>(std::lround(seconds * kSampleRate));
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    putLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLittleEndian(out, 16, 4);           // format chunk size
    putLittleEndian(out, 1, 2);            // PCM
    putLittleEndian(out, 1, 2);            // channels
    putLittleEndian(out, kSampleRate, 4);  // samples per second
    putLittleEndian(out, kSampleRate, 4);  // bytes per second
    putLittleEndian(out, 1, 2);            // block align
    putLittleEndian(out, 8, 2);            // bits per sample
    out += "data";
    putLittleEndian(out, dataBytes, 4);
    // Unsigned 8-bit samples have their middle at 0x80, so this is silence; zero would be the
    // lowest level.
    out.append(dataBytes, static_cast<char>(0x80));
    return out;
}

}  // namespace

bool RecordingAudioBackend::open(int voice, const std::string& path, const engine::AudioFileInfo& info,
                                 bool loop, float volume) {
    // The path is kept even if opening fails, but the voice joins open_ only on success.
    paths_[voice] = path;
    if (!HeadlessAudioBackend::open(voice, path, info, loop, volume)) return false;
    open_.insert(voice);
    return true;
}

void RecordingAudioBackend::close(int voice) {
    // The path stays in paths_, so pathOf still answers for a closed voice; that is why
    // soundingFile asks for the state first.
    open_.erase(voice);
    HeadlessAudioBackend::close(voice);
}

std::string RecordingAudioBackend::pathOf(int voice) const {
    auto it = paths_.find(voice);
    return it != paths_.end() ? it->second : std::string();
}

void AudioManagerTest::SetUp() {
    ASSERT_FALSE(root_.path().empty());
    assets_ = root_.path() + "/assets/";
    writable_ = root_.path() + "/writable/";
    // As at start-up: sounds are found in the writable folder first, then in the asset folder.
    engine::setUpEngine({{assets_}, writable_});

    for (const char* name : {"sound/bgm/menu_loop.mp3", "sound/bgm/credits.mp3", "sound/bgm/stage_2.mp3",
                             "sound/bgm/stage_loop.mp3"}) {
        writeSound(name, 2.0);
    }
    writeSound("sound/bgm/stage_clear.mp3", 1.0);
    writeSound("sound/bgm/stage_intro.mp3", 1.0);
    writeSound("sound/bgm/FinalStageMusic.mp3", 30.0);
    for (int value = 0; value <= 14; ++value) {
        writeSound("sound/sfx/" + getSoundEffectFileName(static_cast<SoundEffect>(value)), 0.5);
    }

    auto backend = std::make_unique<RecordingAudioBackend>();
    // The pointer is taken before the move, as the unique_ptr is empty afterwards. The engine owns
    // the back end, so backend_ is valid only as long as the engine keeps it.
    backend_ = backend.get();
    audio().setBackend(std::move(backend));
    lines_.clear();  // the capture counts from here: what came before is set-up
    RunningSceneTest::SetUp();
}

// The scene goes first because nodes that leave may still call the manager, and the manager goes
// before the engine it plays through.
void AudioManagerTest::TearDown() {
    RunningSceneTest::TearDown();  // the director, and with it every action
    AudioManager::destroyInstance();
    engine::AudioEngine::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
}

void AudioManagerTest::writeSound(const std::string& name, double seconds, bool inWritableFolder) {
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(
        velmora_test::writeFile((inWritableFolder ? writable_ : assets_) + name, silentWave(seconds)));
}

void AudioManagerTest::removeSound(const std::string& name) {
    std::filesystem::remove(assets_ + name);
}

void AudioManagerTest::run(double seconds) {
    // Rounds to whole frames, so 1.05 s is 63 frames even if the product falls slightly below 63.
    step(static_cast<int>(std::lround(seconds * 60.0)));
}

std::string AudioManagerTest::soundingFile(int id) const {
    if (engine::AudioEngine::getInstance().getState(id) == engine::AudioState::ERROR) return std::string();
    const std::string path = backend_->pathOf(id);
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    if (path.rfind(assets_, 0) == 0) return path.substr(assets_.size());
    if (path.rfind(writable_, 0) == 0) return "writable:" + path.substr(writable_.size());
    return path;
}

bool AudioManagerTest::isSounding(int id) const {
    const engine::AudioState state = engine::AudioEngine::getInstance().getState(id);
    // A paused sound is alive but not sounding; one still initializing counts, so a test may ask
    // right after starting it.
    return state == engine::AudioState::PLAYING || state == engine::AudioState::INITIALIZING;
}

int AudioManagerTest::count(const std::string& line) const {
    return log_.count(line);
}
