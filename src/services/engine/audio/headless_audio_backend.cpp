/*
 * Simulates playback with plain arithmetic on a map from voice id to clock state. A voice is
 * opened standing still, play and pause switch its running flag, and update moves the running ones
 * forward. Calls for an unknown id change nothing. An ended voice stays in the map until it is
 * closed.
 */
#include "services/engine/audio/headless_audio_backend.h"

#include <cmath>

namespace engine {

bool HeadlessAudioBackend::open(int voice, const std::string& /*path*/, const AudioFileInfo& info, bool loop,
                                float volume) {
    Voice v;
    v.duration = info.duration;
    v.loop = loop;
    v.volume = volume;
    // Opening an id already in use replaces its whole state, so its position returns to 0.
    voices_[voice] = v;
    return true;
}

void HeadlessAudioBackend::play(int voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.running = true;
}

void HeadlessAudioBackend::pause(int voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.running = false;
}

void HeadlessAudioBackend::close(int voice) {
    voices_.erase(voice);
}

void HeadlessAudioBackend::setVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = volume;
}

void HeadlessAudioBackend::setLoop(int voice, bool loop) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.loop = loop;
}

void HeadlessAudioBackend::seek(int voice, double seconds) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.position = seconds;
    // The running flag is left as it was, so a voice that ended while playing moves again without
    // another play call.
    it->second.ended = false;
}

double HeadlessAudioBackend::position(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() ? it->second.position : 0.0;
}

bool HeadlessAudioBackend::hasEnded(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.ended;
}

float HeadlessAudioBackend::volume(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() ? it->second.volume : 0.0f;
}

void HeadlessAudioBackend::update(double dt) {
    for (auto& entry : voices_) {
        Voice& v = entry.second;
        if (!v.running || v.ended) continue;
        v.position += dt;
        if (v.position < v.duration) continue;
        // Wrapping keeps the overshoot: a 2 second loop at 1.9 with a step of 0.3 reaches 2.2 and
        // continues from 0.2.
        if (v.loop) {
            // A silent looping file has nowhere to go.
            v.position = v.duration > 0.0 ? std::fmod(v.position, v.duration) : 0.0;
        } else {
            v.position = v.duration;
            v.ended = true;
        }
    }
}

}  // namespace engine
