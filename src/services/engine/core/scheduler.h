#pragma once
// The scheduler: per-frame updates and timed callbacks, all on the main thread.
//
// Order inside one call of update(): first every per-frame update in registration order, then every
// timed callback in registration order. Entries added during the pass run from the next frame on;
// entries removed during the pass are skipped at once. Callbacks may schedule, unschedule, pause or
// destroy anything, including their own target and their own entry: a callback is called where it is
// stored (not copied each frame), and an entry removed or replaced during its own call keeps its
// callback until the call returns.
//
// Cost: removing an entry costs that entry (and its target's other entries) only. A removed entry is
// left in the run order as a tombstone; the tombstones are swept out once they outnumber the live
// entries, outside a pass, so the sweep is paid for by the removals.
//
// Timing:
// - A timer with delay d fires first once the accumulated time reaches d (a delay of 0 fires in the
//   next frame); then every `interval` seconds, at most once per frame, passing the time since its
//   previous call and restarting its count. Interval 0 means every frame. `repeat` extra calls follow
//   the first (kRepeatForever for no end); a one-shot is repeat 0.
// - Time is the frame's dt times the global time scale, except for entries that say they ignore it.
// - While the loop is paused only entries marked `runsWhilePaused` advance (audio, for instance).
// - A paused target (a paused node, or one not in the running scene) keeps its entries, which hold
//   their accumulated time and continue where they stopped on resume.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

using SchedulerCallback = std::function<void(float dt)>;

struct TimerOptions {
    float interval = 0.f;
    unsigned int repeat = 0;  // extra calls after the first; kRepeatForever for no end
    float delay = 0.f;
    bool ignoresTimeScale = false;
    bool runsWhilePaused = false;
};

class Scheduler {
  public:
    static constexpr unsigned int kRepeatForever = 0xFFFFFFFFu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Advances everything by one frame of `dt` seconds (unscaled); `loopPaused` is the loop's pause.
    void update(float dt, bool loopPaused);

    // Registers a timed callback under (target, key); an existing one with the same key is replaced.
    // `paused` pauses the whole target (as pauseTarget does), for targets that are not running yet.
    void schedule(SchedulerCallback callback, const void* target, const std::string& key,
                  const TimerOptions& options, bool paused = false);
    void scheduleOnce(SchedulerCallback callback, const void* target, float delay, const std::string& key,
                      bool paused = false);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Registers a per-frame update; the callback gets the scaled dt.
    void scheduleUpdate(SchedulerCallback callback, const void* target, bool paused = false);
    void unscheduleUpdate(const void* target);
    bool hasUpdate(const void* target) const;

    // Removes every timed callback and the update of one target; its pause state stays.
    void unscheduleAllForTarget(const void* target);
    // Forgets a target entirely (its entries and its pause state), for targets being destroyed.
    void removeTarget(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Global time scale for actions, schedules, tweens and dt; refuses negative or non-finite values.
    void setTimeScale(float scale);
    float getTimeScale() const { return timeScale_; }

    size_t getTimerCount() const;

  private:
    struct Entry;
    struct TargetInfo {
        bool paused = false;
        std::vector<Entry*> entries;  // live entries of this target
    };
    TargetInfo& infoFor(const void* target);
    Entry* find(const void* target, const std::string& key, bool isUpdate) const;
    void add(std::unique_ptr<Entry> entry, bool paused);
    // Takes the entry out of its target's list and retires it.
    SchedulerCallback remove(Entry* entry);
    // Marks the entry removed and returns its callback for the caller to let go once the tables are
    // consistent (nothing while the callback is running: it goes when the call returns).
    SchedulerCallback retire(Entry& entry);
    // Retires every entry of `target` and hands back their callbacks, for the caller to let go.
    std::vector<SchedulerCallback> retireAllFor(const void* target);
    // Calls the callback where it is stored; `lastCall` removes the entry first.
    void call(Entry& entry, float dt, bool lastCall);
    void sweepIfWorthIt();

    // Run order, tombstones (removed entries) included until the next sweep.
    std::vector<std::unique_ptr<Entry>> updates_;
    std::vector<std::unique_ptr<Entry>> timers_;
    size_t removedUpdates_ = 0;
    size_t removedTimers_ = 0;
    // Node-based: entries point at their target's info, which must not move.
    std::unordered_map<const void*, TargetInfo> targets_;
    float timeScale_ = 1.f;
    bool inPass_ = false;
    uint64_t pass_ = 0;
};

}  // namespace engine
