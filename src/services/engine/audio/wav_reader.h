#pragma once
// Duration of a RIFF WAVE file from its chunk headers (the sample data is not read).
//
// Accepted: integer PCM, IEEE float and WAVE_FORMAT_EXTENSIBLE "fmt " chunks. Chunks may come in any
// order and unknown ones are skipped (odd sizes carry their pad byte). A "data" chunk that claims more
// bytes than the file holds (a recording cut short, or a streamed header with a placeholder size) is
// measured by the bytes actually present.

#include <cstddef>
#include <istream>
#include <optional>

#include "services/engine/audio/audio_file_info.h"

namespace engine {

// True when the bytes start with a RIFF WAVE header.
bool looksLikeWav(const unsigned char* data, size_t size);

// Reads the stream from its start; nothing when it is not a WAVE file we can measure.
std::optional<AudioFileInfo> readWavInfo(std::istream& in);

}  // namespace engine
