#pragma once
// The default audio back end: no sound device, but every voice keeps a real playback clock that advances
// with the engine's updates, stops at the file's true duration (or wraps when looping), and remembers
// its volume, so the game's timing against its music runs exactly as it would with sound.

#include <unordered_map>

#include "services/engine/audio/audio_backend.h"

namespace engine {

class HeadlessAudioBackend : public AudioBackend {
  public:
    bool open(int voice, const std::string& path, const AudioFileInfo& info, bool loop,
              float volume) override;
    void play(int voice) override;
    void pause(int voice) override;
    void close(int voice) override;
    void setVolume(int voice, float volume) override;
    void setLoop(int voice, bool loop) override;
    void seek(int voice, double seconds) override;
    double position(int voice) const override;
    bool hasEnded(int voice) const override;
    void update(double dt) override;

    // The volume the voice would sound at; 0 for a voice that is not open.
    float volume(int voice) const;
    // Voices open right now (a sound that ended or was stopped is closed by the engine).
    size_t openVoiceCount() const { return voices_.size(); }

  private:
    struct Voice {
        double duration = 0.0;
        double position = 0.0;
        float volume = 1.0f;
        bool loop = false;
        bool running = false;
        bool ended = false;
    };
    std::unordered_map<int, Voice> voices_;
};

}  // namespace engine
