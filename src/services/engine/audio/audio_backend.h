#pragma once
// The device side of the audio engine: voices that sound a file and own its playback clock.
//
// The engine keeps ids, states, profiles and callbacks; a back end keeps one voice per id the engine
// gives it. A voice is opened paused at position 0 and sounds only after play(). Positions are in
// seconds of the file. A back end never calls into the engine; the engine asks it each update which
// voices have reached their end. All calls come from the main thread.

#include <string>

#include "services/engine/audio/audio_file_info.h"

namespace engine {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Prepares voice `voice` for the file, paused at 0; false when the device cannot take it.
    virtual bool open(int voice, const std::string& path, const AudioFileInfo& info, bool loop,
                      float volume) = 0;
    // Starts or continues the voice from its position.
    virtual void play(int voice) = 0;
    // Holds the voice at its position.
    virtual void pause(int voice) = 0;
    // Silences and forgets the voice.
    virtual void close(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    // A looping voice wraps at its end instead of ending.
    virtual void setLoop(int voice, bool loop) = 0;
    // Moves the voice to `seconds` (0 to its duration); a voice that had ended plays on from there.
    virtual void seek(int voice, double seconds) = 0;
    virtual double position(int voice) const = 0;
    // True once a non-looping voice has played to its end.
    virtual bool hasEnded(int voice) const = 0;
    // Called once per engine update with the frame's unscaled seconds.
    virtual void update(double dt) = 0;
};

}  // namespace engine
