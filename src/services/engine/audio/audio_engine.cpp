/*
 * Plays sounds by keeping a record per id in instances_ and driving a back end voice under the
 * same id. play2d() checks the profile, measures the file and opens the voice; update() later
 * starts it, advances the back end, and removes the record once the voice has ended. Calls by id
 * consult instances_ first, so an unknown id does not reach the back end. Steps that run callbacks
 * first move the data they need out of the members, since a callback may call straight back in.
 */
#include "services/engine/audio/audio_engine.h"

#include <cmath>
#include <utility>

#include "services/engine/audio/audio_file_probe.h"
#include "services/engine/audio/headless_audio_backend.h"
#include "services/engine/core/log.h"

namespace engine {
namespace {

// The one slot behind getInstance(), peekInstance() and destroyInstance(). Being local to the
// function, it is constructed on first use, whatever the order of static initialisation elsewhere.
std::unique_ptr<AudioEngine>& instanceSlot() {
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}

// NaN fails both comparisons and would come out unchanged, which is why callers test for it first.
float clampVolume(float volume) {
    return volume < 0.0f ? 0.0f : volume > 1.0f ? 1.0f : volume;
}

// Queued and paused sounds count as well as playing ones, so pausing a sound does not free its
// profile slot.
bool isAlive(AudioState state) {
    return state != AudioState::ERROR;
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    auto& slot = instanceSlot();
    // The constructor is private, so std::make_unique could not call it.
    if (!slot) slot.reset(new AudioEngine());
    return *slot;
}

AudioEngine* AudioEngine::peekInstance() {
    return instanceSlot().get();
}

void AudioEngine::destroyInstance() {
    instanceSlot().reset();
}

AudioEngine::AudioEngine()
    : backend_(std::make_unique<HeadlessAudioBackend>()),
      resolvePath_([](const std::string& p) { return p; }) {}

AudioEngine::~AudioEngine() {
    stopAll();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The voices must be closed on the back end that opened them, before it is replaced. Cached
    // durations, the clock and the id counter carry over.
    stopAll();
    backend_ = backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>();
}

void AudioEngine::setPathResolver(PathResolver resolver) {
    // The identity stands in for an empty resolver, so resolvePath_ can be called without a test.
    if (!resolver) resolver = [](const std::string& p) { return p; };
    resolvePath_ = std::move(resolver);
}

AudioEngine::Instance* AudioEngine::find(int id) {
    auto it = instances_.find(id);
    return it != instances_.end() ? &it->second : nullptr;
}

const AudioEngine::Instance* AudioEngine::find(int id) const {
    auto it = instances_.find(id);
    return it != instances_.end() ? &it->second : nullptr;
}

// A limit of 0 or less is switched off. With maxInstances 2, one playing and one paused sound of
// the group make alive 2, and a third is refused.
bool AudioEngine::profileAllows(const AudioProfile& profile) const {
    if (profile.maxInstances > 0) {
        int alive = 0;
        for (const auto& entry : instances_) {
            if (entry.second.profileName == profile.name && isAlive(entry.second.state)) ++alive;
        }
        if (alive >= profile.maxInstances) return false;
    }
    if (profile.minDelay > 0.0) {
        auto last = lastProfileStart_.find(profile.name);
        // With minDelay 0.5 and a last start at 10.0, a start at clock 10.25 is refused (0.25 <
        // 0.5) and one at 10.5 is allowed. The clock moves only in update(), so two starts between
        // updates are 0 seconds apart.
        if (last != lastProfileStart_.end() && clock_ - last->second < profile.minDelay) return false;
    }
    return true;
}

// The pointer leads into fileCache_ and stays valid until that entry is erased, as an
// unordered_map does not move its elements when it grows. A failure is not cached, so the file is
// probed again next time.
const AudioFileInfo* AudioEngine::measure(const std::string& resolvedPath, std::string& error) {
    auto cached = fileCache_.find(resolvedPath);
    if (cached != fileCache_.end()) return &cached->second;
    AudioFileInfo info;
    if (!probeAudioFile(resolvedPath, info, error)) return nullptr;
    return &fileCache_.emplace(resolvedPath, info).first->second;
}

int AudioEngine::play2d(const std::string& path, bool loop, float volume, const AudioProfile* profile) {
    if (profile && !profileAllows(*profile)) return INVALID_AUDIO_ID;
    if (std::isnan(volume)) {
        engine::log("AudioEngine: play2d(\"%s\") was given a volume that is not a number; playing at 1.0",
                    path.c_str());
        volume = 1.0f;
    }
    volume = clampVolume(volume);

    std::string error;
    const std::string resolved = resolvePath_(path);
    const AudioFileInfo* info = measure(resolved, error);
    if (!info) {
        engine::log("AudioEngine: cannot play \"%s\": %s; check the file and its path", path.c_str(),
                    error.c_str());
        return INVALID_AUDIO_ID;
    }
    const int id = nextId_;
    if (!backend_->open(id, resolved, *info, loop, volume)) {
        engine::log("AudioEngine: the audio back end could not open \"%s\"", path.c_str());
        return INVALID_AUDIO_ID;
    }
    // The id is used up only once the voice is open; after a failed open the next call tries the
    // same number.
    ++nextId_;

    Instance instance;
    instance.path = path;
    instance.duration = info->duration;
    instance.volume = volume;
    instance.loop = loop;
    if (profile) {
        instance.profileName = profile->name;
        // Recorded only for a sound that really starts, so a missing file does not hold back the
        // next start of the group.
        lastProfileStart_[profile->name] = clock_;
    }
    instances_.emplace(id, std::move(instance));
    return id;
}

void AudioEngine::stop(int id) {
    // Only a known id erases something, so stopping the same sound twice closes its voice once.
    if (instances_.erase(id) > 0) backend_->close(id);
}

void AudioEngine::stopAll() {
    // Callbacks dropped with their instances may own things that call back in; clear first.
    std::map<int, Instance> stopped;
    stopped.swap(instances_);
    for (const auto& entry : stopped) backend_->close(entry.first);
}

void AudioEngine::pauseInstance(int id, Instance& instance) {
    if (instance.state == AudioState::PAUSED) return;
    // A voice that has not begun is already held at 0 by the back end; only the state changes,
    // which keeps startQueuedSounds() from starting it.
    if (instance.started) backend_->pause(id);
    instance.state = AudioState::PAUSED;
}

void AudioEngine::resumeInstance(int id, Instance& instance) {
    // Cleared even when the sound is not paused, so that resumeAll() has no claim left on a sound
    // resumed by id.
    instance.pausedByPauseAll = false;
    if (instance.state != AudioState::PAUSED) return;
    if (instance.started) {
        backend_->play(id);
        instance.state = AudioState::PLAYING;
    } else {
        instance.state = AudioState::INITIALIZING;  // never began: it starts at the next update
    }
}

void AudioEngine::pause(int id) {
    Instance* instance = find(id);
    if (!instance) return;
    instance->pausedByPauseAll = false;  // the game's own pause outlasts resumeAll
    pauseInstance(id, *instance);
}

void AudioEngine::resume(int id) {
    if (Instance* instance = find(id)) resumeInstance(id, *instance);
}

void AudioEngine::pauseAll() {
    for (auto& entry : instances_) {
        Instance& instance = entry.second;
        // Sounds already paused are skipped with their mark untouched: the game's own pauses stay
        // unmarked, and a second pauseAll() keeps the marks of the first.
        if (instance.state == AudioState::PAUSED) continue;
        pauseInstance(entry.first, instance);
        instance.pausedByPauseAll = true;
    }
}

void AudioEngine::resumeAll() {
    for (auto& entry : instances_) {
        if (entry.second.pausedByPauseAll) resumeInstance(entry.first, entry.second);
    }
}

void AudioEngine::setVolume(int id, float volume) {
    Instance* instance = find(id);
    if (!instance) return;
    if (std::isnan(volume)) {
        engine::log("AudioEngine: setVolume(%d) ignored a volume that is not a number; pass 0 to 1", id);
        return;
    }
    instance->volume = clampVolume(volume);
    backend_->setVolume(id, instance->volume);
}

float AudioEngine::getVolume(int id) const {
    const Instance* instance = find(id);
    return instance ? instance->volume : 0.0f;
}

void AudioEngine::setLoop(int id, bool loop) {
    Instance* instance = find(id);
    if (!instance) return;
    instance->loop = loop;
    backend_->setLoop(id, loop);
}

bool AudioEngine::isLoop(int id) const {
    const Instance* instance = find(id);
    return instance && instance->loop;
}

float AudioEngine::getCurrentTime(int id) const {
    if (!find(id)) return TIME_UNKNOWN;
    // The back end owns the playback clock; the record holds no position of its own.
    return static_cast<float>(backend_->position(id));
}

bool AudioEngine::setCurrentTime(int id, float seconds) {
    const Instance* instance = find(id);
    if (!instance) return false;
    // Written as a negated range so that NaN, which fails every comparison, is refused as well.
    // For a sound of 2 s, 2.0 is accepted and 2.5 is not.
    if (!(seconds >= 0.0f && seconds <= instance->duration)) {
        engine::log("AudioEngine: setCurrentTime(%d, %f) is outside the sound (0 to %f s); position kept", id,
                    static_cast<double>(seconds), instance->duration);
        return false;
    }
    backend_->seek(id, seconds);
    return true;
}

float AudioEngine::getDuration(int id) const {
    const Instance* instance = find(id);
    return instance ? static_cast<float>(instance->duration) : TIME_UNKNOWN;
}

AudioState AudioEngine::getState(int id) const {
    const Instance* instance = find(id);
    return instance ? instance->state : AudioState::ERROR;
}

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    if (Instance* instance = find(id)) instance->onFinish = std::move(callback);
}

void AudioEngine::preload(const std::string& path, PreloadCallback callback) {
    std::string error;
    const bool ok = measure(resolvePath_(path), error) != nullptr;
    if (!ok) engine::log("AudioEngine: cannot preload \"%s\": %s", path.c_str(), error.c_str());
    // The measuring is already finished here and only its result waits, so the callback does not
    // run inside preload().
    pendingPreloads_.push_back({std::move(callback), ok});
}

void AudioEngine::uncache(const std::string& path) {
    // Entries are keyed by resolved path, so the name goes through the resolver as it does in
    // play2d(). Current sounds have their own copy of the duration.
    fileCache_.erase(resolvePath_(path));
}

void AudioEngine::uncacheAll() {
    fileCache_.clear();
}

// One update: start what was queued before it, advance the back end, then run the callbacks, so that
// whatever the callbacks start waits for the next update.
void AudioEngine::update(float unscaledDt) {
    // An infinite time counts as 0 too. Once added, NaN or infinity would stay in clock_ and spoil
    // every later minDelay test.
    const double dt = unscaledDt > 0.0f && std::isfinite(unscaledDt) ? unscaledDt : 0.0;
    clock_ += dt;
    startQueuedSounds();
    backend_->update(dt);
    deliverFinishedSounds();
    deliverPreloads();
}

void AudioEngine::startQueuedSounds() {
    for (auto& entry : instances_) {
        Instance& instance = entry.second;
        if (instance.state != AudioState::INITIALIZING) continue;
        backend_->play(entry.first);
        // Stays true for the rest of the sound's life, telling pause and resume that the voice
        // itself must be held or continued.
        instance.started = true;
        instance.state = AudioState::PLAYING;
    }
}

void AudioEngine::deliverFinishedSounds() {
    // The ids are gathered first because callbacks may add or erase records, which would upset a
    // loop running over instances_.
    std::vector<int> finished;
    for (const auto& entry : instances_) {
        if (entry.second.state == AudioState::PLAYING && backend_->hasEnded(entry.first))
            finished.push_back(entry.first);
    }
    for (int id : finished) {
        auto it = instances_.find(id);
        // An earlier callback may have stopped, paused or rewound this one.
        if (it == instances_.end() || it->second.state != AudioState::PLAYING || !backend_->hasEnded(id))
            continue;
        // The record is moved out so that the callback and its path outlive the erase. Erasing and
        // closing come before the call, which leaves the profile slot free for a follow-up sound.
        Instance done = std::move(it->second);
        instances_.erase(it);
        backend_->close(id);
        if (done.onFinish) done.onFinish(id, done.path);
    }
}

void AudioEngine::deliverPreloads() {
    std::vector<PendingPreload> due;
    // After the swap, a preload() made by one of these callbacks lands in the emptied member and
    // waits for the next update, and the list being walked does not change.
    due.swap(pendingPreloads_);
    for (auto& pending : due) {
        if (pending.callback) pending.callback(pending.ok);
    }
}

}  // namespace engine
