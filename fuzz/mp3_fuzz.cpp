// MP3 files: the scanner over the bytes in memory and the file probe over the same bytes on disk agree,
// and a measured stream has a sane format.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "services/engine/audio/audio_file_probe.h"
#include "services/engine/audio/mpeg_audio_scanner.h"

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "mp3: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::parseMpegFrameHeader(data, size);
    const auto scanned = engine::scanMpegAudio(data, size);
    if (scanned && (!(scanned->duration >= 0.0) || !std::isfinite(scanned->duration) ||
                    scanned->sampleRate <= 0 || (scanned->channels != 1 && scanned->channels != 2)))
        fail("a measured stream has an impossible format");

    const std::string path = velmora_fuzz::writeAsset("sound.mp3", velmora_fuzz::bytesOf(data, size));
    engine::AudioFileInfo probed;
    std::string error;
    const bool found = engine::probeAudioFile(path, probed, error);
    if (engine::looksLikeMpegAudio(data, size) &&
        (found != scanned.has_value() || (found && probed.duration != scanned->duration)))
        fail("the probe and the scanner disagree");
    return 0;
}
