// WAVE files: the reader over a stream of the bytes and the file probe over the same bytes on disk
// agree, and a measured file has a sane format.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "fuzz_support.h"
#include "services/engine/audio/audio_file_probe.h"
#include "services/engine/audio/wav_reader.h"

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "wav: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = velmora_fuzz::bytesOf(data, size);
    std::istringstream stream(bytes);
    const auto read = engine::readWavInfo(stream);
    if (read && (!(read->duration >= 0.0) || !std::isfinite(read->duration) || read->sampleRate <= 0 ||
                 read->channels <= 0))
        fail("a measured file has an impossible format");

    const std::string path = velmora_fuzz::writeAsset("sound.wav", bytes);
    engine::AudioFileInfo probed;
    std::string error;
    const bool found = engine::probeAudioFile(path, probed, error);
    if (engine::looksLikeWav(data, size) &&
        (found != read.has_value() || (found && probed.duration != read->duration)))
        fail("the probe and the reader disagree");
    return 0;
}
