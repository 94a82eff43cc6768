#pragma once
// The running frame loop over a temporary asset folder of short WAVE files stored under the game's sound
// names, a fresh audio engine whose back end records which file each id opened, and a captured log.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/audio_manager.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/audio/headless_audio_backend.h"
#include "services/engine/core/log.h"
#include "support/running_scene.h"
#include "support/test_paths.h"

// The headless back end, remembering the file each voice opened.
class RecordingAudioBackend : public engine::HeadlessAudioBackend {
  public:
    bool open(int voice, const std::string& path, const engine::AudioFileInfo& info, bool loop,
              float volume) override;
    void close(int voice) override;
    std::string pathOf(int voice) const;
    // Voices open now (sounds alive in the engine), in start order.
    std::vector<int> openVoices() const { return std::vector<int>(open_.begin(), open_.end()); }

  private:
    std::unordered_map<int, std::string> paths_;
    std::set<int> open_;
};

class AudioManagerTest : public velmora_test::RunningSceneTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    AudioManager* manager() { return AudioManager::getInstance(); }
    engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }

    // Writes a silent WAVE file of `seconds` under `name` in the asset folder (or the writable folder).
    void writeSound(const std::string& name, double seconds, bool inWritableFolder = false);
    void removeSound(const std::string& name);

    // Frames of 1/60 s through the frame loop, for about `seconds`.
    void run(double seconds);
    void frame() { step(); }

    // The game's name of the file sounding under `id` ("sound/bgm/menu_loop.mp3"), or "" when the id is
    // not alive. A file from the writable folder is prefixed "writable:".
    std::string soundingFile(int id) const;
    bool isSounding(int id) const;
    // Ids that are alive (initializing, playing or paused), in start order.
    std::vector<int> aliveIds() const { return backend_->openVoices(); }
    int count(const std::string& line) const;

    velmora_test::TempFolder root_;
    std::string assets_;
    std::string writable_;
    RecordingAudioBackend* backend_ = nullptr;
    velmora_test::LogCapture log_;
    std::vector<std::string>& lines_ = log_.lines;
};
