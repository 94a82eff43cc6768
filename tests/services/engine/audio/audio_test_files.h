#pragma once
// Sound files made by the tests: WAVE bytes written here, MP3s encoded from them with the lame tool.

#include <cstdint>
#include <string>

namespace audio_test {

struct WavLayout {
    int sampleRate = 44100;
    int channels = 2;
    int bitsPerSample = 16;
    int64_t frames = 44100;           // samples per channel
    uint16_t formatCode = 1;          // 1 PCM, 3 float, 0xFFFE extensible, anything else for failure cases
    bool oddChunkBeforeData = false;  // a "LIST" chunk of odd size (with its pad byte) before "data"
    bool formatAfterData = false;
    int64_t claimedDataBytes = -1;  // the "data" size written in its header; -1 for the true size
};

// A complete WAVE file holding a 440 Hz tone (silence for formats other than 16-bit PCM).
std::string wavBytes(const WavLayout& layout);

void writeFile(const std::string& path, const std::string& bytes);

// True when the lame encoder can be run.
bool lameAvailable();

// Encodes `wavPath` into `mp3Path` with extra lame options; false when lame failed.
bool encodeMp3(const std::string& wavPath, const std::string& mp3Path, const std::string& options);

}  // namespace audio_test
