#pragma once
// What the audio engine knows about a sound file without decoding it.

namespace engine {

struct AudioFileInfo {
    double duration = 0.0;  // seconds of audio the file plays
    int sampleRate = 0;     // samples per second per channel
    int channels = 0;
};

}  // namespace engine
