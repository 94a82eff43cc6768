#pragma once
// The audio engine: plays sound files by path, each start giving an audio id.
//
// Clock. Sound time advances only through update(unscaledDt), which the frame loop calls once per frame
// with the frame's unscaled seconds: the global time scale does not speed sound up, and pausing the
// frame loop does not pause sound (pauseAll does). A sound started with play2d() is INITIALIZING until
// the next update, which starts it and already advances it by that update's time (it was queued one
// frame earlier); code that asks "is it playing" should count INITIALIZING as playing. Positions hold while
// paused; a looping sound wraps at its end; a non-looping sound that reaches its end fires its finish
// callback from update() and its id becomes invalid.
//
// Ids. Every successful play2d() gives a new id (ids are never reused). An id stays valid while its
// sound is initializing, playing or paused, and becomes invalid when the sound ends by itself, is
// stopped, or the engine is replaced. Every operation on an invalid or unknown id does nothing; queries
// answer ERROR, TIME_UNKNOWN, 0 volume or false.
//
// Finish callbacks run on the main thread inside update(), in id order, at most once per id, and only
// when the sound ended by itself (never after stop() or stopAll()). By the time a callback runs, its id
// is already invalid and its profile slot is free, so the callback can start the follow-up sound under
// the same profile. Callbacks may play, stop, pause or change any other sound: a sound stopped by an
// earlier callback in the same update does not fire its own; a sound started from a callback starts at
// the next update.
//
// Profiles (see AudioProfile) limit how many instances of a named group are alive at once and how soon
// after the previous start of the group a new one may begin; a refused start returns INVALID_AUDIO_ID
// without a log line, as refusals are part of normal play (a burst of effects).
//
// pauseAll()/resumeAll() are for the application going to the background and back: resumeAll() resumes
// only the sounds that pauseAll() paused. A sound the game had paused itself stays paused, and so does
// one the game pauses again while all are paused; one the game resumes itself is no longer pauseAll's. A
// sound started while all are paused is not held: it starts at the next update as usual.
//
// Files are recognised by their contents (RIFF WAVE or MP3), not their names; a missing or undecodable
// file gives INVALID_AUDIO_ID and a log line. The duration of each file is cached by path on first use
// (or by preload()); uncache()/uncacheAll() drop cached entries but never stop a sound that is playing.
//
// Everything runs on the main thread; nothing is locked.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/engine/audio/audio_backend.h"
#include "services/engine/audio/audio_file_info.h"
#include "services/engine/audio/audio_profile.h"

namespace engine {

enum class AudioState { ERROR = -1, INITIALIZING, PLAYING, PAUSED };

class AudioEngine {
  public:
    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr float TIME_UNKNOWN = -1.0f;

    using FinishCallback = std::function<void(int id, const std::string& path)>;
    using PreloadCallback = std::function<void(bool ok)>;
    // Turns a path as the game names it ("sound/bgm/menu_loop.mp3") into a file to open.
    using PathResolver = std::function<std::string(const std::string& path)>;

    // The process-wide engine, created on first use with the headless back end.
    static AudioEngine& getInstance();
    // Drops the engine and every sound without callbacks (tests start from a fresh one).
    static void destroyInstance();
    // The engine if one was made; never makes one (the frame loop advances only an existing engine).
    static AudioEngine* peekInstance();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
    ~AudioEngine();

    // Chooses the back end (at start-up); every current sound is stopped first, without callbacks.
    // An empty pointer selects the headless back end.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    // By default paths are opened as given.
    void setPathResolver(PathResolver resolver);

    // Starts `path` at `volume` (clamped to 0..1; a volume that is not a number plays at 1 and is
    // logged). Returns the new id, or INVALID_AUDIO_ID when the file is missing or cannot be decoded,
    // when `profile` already has maxInstances alive, or when its previous start was less than minDelay
    // seconds ago.
    int play2d(const std::string& path, bool loop = false, float volume = 1.0f,
               const AudioProfile* profile = nullptr);

    // Ends the sound at once; its finish callback does not run.
    void stop(int id);
    void stopAll();
    void pause(int id);
    void resume(int id);
    void pauseAll();
    void resumeAll();

    // Clamped to 0..1; a value that is not a number is logged and the volume stays.
    void setVolume(int id, float volume);
    float getVolume(int id) const;
    void setLoop(int id, bool loop);
    bool isLoop(int id) const;
    // Position in seconds from the start of the file.
    float getCurrentTime(int id) const;
    // Moves the sound to `seconds`; false (logged, nothing changes) unless 0 <= seconds <= duration.
    bool setCurrentTime(int id, float seconds);
    // The file's true duration in seconds.
    float getDuration(int id) const;
    AudioState getState(int id) const;
    // Replaces the sound's finish callback; an empty function removes it.
    void setFinishCallback(int id, FinishCallback callback);

    // Measures and caches `path` now; `callback` gets the result on the next update().
    void preload(const std::string& path, PreloadCallback callback);
    void uncache(const std::string& path);
    void uncacheAll();

    // Advances every playing sound by the frame's unscaled seconds and delivers finish and preload
    // callbacks. A time that is negative or not a number counts as 0.
    void update(float unscaledDt);

  private:
    struct Instance {
        std::string path;         // as the caller named it, for the finish callback
        std::string profileName;  // empty when started without a profile
        double duration = 0.0;
        float volume = 1.0f;
        bool loop = false;
        AudioState state = AudioState::INITIALIZING;
        bool started = false;  // the back end has begun it
        bool pausedByPauseAll = false;
        FinishCallback onFinish;
    };
    struct PendingPreload {
        PreloadCallback callback;
        bool ok = false;
    };

    AudioEngine();
    Instance* find(int id);
    const Instance* find(int id) const;
    bool profileAllows(const AudioProfile& profile) const;
    // The cached measurement of the resolved path, reading the file when it is not cached yet.
    const AudioFileInfo* measure(const std::string& resolvedPath, std::string& error);
    void pauseInstance(int id, Instance& instance);
    void resumeInstance(int id, Instance& instance);
    void startQueuedSounds();
    void deliverFinishedSounds();
    void deliverPreloads();

    std::unique_ptr<AudioBackend> backend_;
    PathResolver resolvePath_;
    std::map<int, Instance> instances_;  // ordered, so callbacks run in id order
    std::unordered_map<std::string, AudioFileInfo> fileCache_;
    std::unordered_map<std::string, double> lastProfileStart_;  // on the audio clock
    std::vector<PendingPreload> pendingPreloads_;
    double clock_ = 0.0;  // seconds of update() time since the engine was made
    int nextId_ = 0;
};

}  // namespace engine
