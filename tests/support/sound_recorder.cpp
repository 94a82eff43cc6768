/*
 * Logs each open request with its time into a list the caller owns, then lets the headless back
 * end handle it.
 */
#include "support/sound_recorder.h"

#include <utility>

namespace velmora_test {

std::string HeardSound::effectName() const {
    const std::string folder = "sound/sfx/";
    // The last match counts: "a/sound/sfx/explosion.mp3" gives "explosion.mp3".
    const size_t found = path.rfind(folder);
    return found == std::string::npos ? path : path.substr(found + folder.size());
}

RecordingAudioBackend::RecordingAudioBackend(std::vector<HeardSound>& heard, std::function<double()> clock)
    : heard_(heard), clock_(std::move(clock)) {}

bool RecordingAudioBackend::open(int voice, const std::string& path, const engine::AudioFileInfo& info,
                                 bool loop, float volume) {
    // Recorded before opening, so a failed open is listed too.
    heard_.push_back({path, clock_ ? clock_() : 0.0});
    return HeadlessAudioBackend::open(voice, path, info, loop, volume);
}

}  // namespace velmora_test
