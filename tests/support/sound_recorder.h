#pragma once
// A sound back end without a device that remembers every file it is asked to sound, and when, so tests
// can tell which effects a player heard.

#include <functional>
#include <string>
#include <vector>

#include "services/engine/audio/headless_audio_backend.h"

namespace velmora_test {

// A sound file started, and the time it started at.
struct HeardSound {
    std::string path;
    double at = 0.0;

    // The file's name under "sound/sfx/" ("explosion.mp3"), or the whole path for a file elsewhere.
    std::string effectName() const;
};

class RecordingAudioBackend : public engine::HeadlessAudioBackend {
  public:
    // `clock` gives the time each sound starts at (the app's seconds); without one every time is 0.
    explicit RecordingAudioBackend(std::vector<HeardSound>& heard, std::function<double()> clock = {});
    bool open(int voice, const std::string& path, const engine::AudioFileInfo& info, bool loop,
              float volume) override;

  private:
    std::vector<HeardSound>& heard_;
    std::function<double()> clock_;
};

}  // namespace velmora_test
