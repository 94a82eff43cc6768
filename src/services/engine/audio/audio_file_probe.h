#pragma once
// Measures a sound file by its contents (RIFF WAVE or MP3), whatever its name ends with.

#include <string>

#include "services/engine/audio/audio_file_info.h"

namespace engine {

// Fills `info` and returns true when the file at `path` is a WAVE or MP3 file with audio in it;
// otherwise returns false and says why in `error` (for a log line).
bool probeAudioFile(const std::string& path, AudioFileInfo& info, std::string& error);

}  // namespace engine
