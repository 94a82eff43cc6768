/*
 * Runs per-frame updates and timed callbacks, grouped by target so that a target can be paused or
 * dropped as a whole. The tables updates_ and timers_ own the entries, while each target's record
 * in targets_ lists them by raw pointer. Callbacks may schedule and unschedule freely during a
 * pass: removal only marks an entry, and marked ones are swept outside the pass. Released
 * callbacks are destroyed only after the bookkeeping is finished, since their captures may call
 * back in here.
 */
#include "services/engine/core/scheduler.h"

#include <algorithm>
#include <cmath>

#include "services/engine/core/log.h"
#include "services/engine/core/tombstones.h"

namespace engine {

namespace {
// Absorbs rounding in summed frame times: with 0.5 due, an elapsed 0.4999995 fires now instead of
// a frame late.
constexpr double kTimeEpsilon = 1e-6;
}

struct Scheduler::Entry {
    SchedulerCallback callback;
    const void* target = nullptr;
    TargetInfo* info = nullptr;  // valid while the entry is not removed
    std::string key;
    bool isUpdate = false;
    TimerOptions options;
    bool removed = false;
    bool calling = false;  // its callback is running: it must stay where it is until it returns
    uint64_t addedInPass = 0;
    unsigned int timesFired = 0;
    double elapsed = 0.0;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Creates the record if it is absent. Entries keep a pointer to it, so targets_ has to be a
// container whose elements stay put when others are added.
Scheduler::TargetInfo& Scheduler::infoFor(const void* target) {
    return targets_[target];
}

// The key is ignored for updates, because a target has at most one.
Scheduler::Entry* Scheduler::find(const void* target, const std::string& key, bool isUpdate) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Entry* entry : it->second.entries) {
        if (entry->isUpdate == isUpdate && (isUpdate || entry->key == key)) return entry;
    }
    return nullptr;
}

void Scheduler::add(std::unique_ptr<Entry> entry, bool paused) {
    sweepIfWorthIt();
    TargetInfo& info = infoFor(entry->target);
    // Only ever sets the flag: scheduling with paused false does not resume a target that is
    // already paused.
    if (paused) info.paused = true;
    entry->info = &info;
    // Entries added during a pass wait for the next frame.
    entry->addedInPass = inPass_ ? pass_ : 0;
    // Recorded before ownership moves into the table, as the unique_ptr is empty afterwards.
    info.entries.push_back(entry.get());
    (entry->isUpdate ? updates_ : timers_).push_back(std::move(entry));
}

SchedulerCallback Scheduler::remove(Entry* entry) {
    // A removed entry has no info, so going on would dereference null.
    if (entry->removed) return nullptr;
    auto& list = entry->info->entries;
    list.erase(std::find(list.begin(), list.end(), entry));
    return retire(*entry);
}

// Marks the entry and hands its callback to the caller. It leaves the target's list alone, which
// callers must update themselves. A running callback is not handed out, since destroying a
// function during its own call would free its captures; call lets it go afterwards.
SchedulerCallback Scheduler::retire(Entry& entry) {
    entry.removed = true;
    entry.info = nullptr;
    ++(entry.isUpdate ? removedUpdates_ : removedTimers_);
    SchedulerCallback released;
    if (!entry.calling) released.swap(entry.callback);
    return released;
}

void Scheduler::call(Entry& entry, float dt, bool lastCall) {
    entry.calling = true;
    // Removed before the call, so inside its final call the timer already counts as unscheduled,
    // and scheduling the same key adds a fresh entry.
    if (lastCall) remove(&entry);
    entry.callback(dt);
    entry.calling = false;
    // Swapped into a temporary so that entry.callback is already empty when the captures are
    // destroyed.
    if (entry.removed) SchedulerCallback().swap(entry.callback);
}

void Scheduler::sweepIfWorthIt() {
    // Never during a pass: the pass walks these tables by index and calls into their entries.
    if (inPass_) return;
    const auto removed = [](const std::unique_ptr<Entry>& entry) { return entry->removed; };
    sweepTombstones(updates_, removedUpdates_, removed);
    sweepTombstones(timers_, removedTimers_, removed);
}

void Scheduler::schedule(SchedulerCallback callback, const void* target, const std::string& key,
                         const TimerOptions& options, bool paused) {
    if (!callback) {
        log("Scheduler: refusing to schedule '%s' without a callback", key.c_str());
        return;
    }
    // The same target and key means replacement: the new timer starts with no elapsed time and no
    // firings.
    if (Entry* existing = find(target, key, false)) remove(existing);
    auto entry = std::make_unique<Entry>();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->key = key;
    entry->options = options;
    // Negative intervals become 0, which is due on every pass. With 0.f as the first argument,
    // std::max turns NaN into 0 too.
    entry->options.interval = std::max(0.f, options.interval);
    add(std::move(entry), paused);
}

void Scheduler::scheduleOnce(SchedulerCallback callback, const void* target, float delay,
                             const std::string& key, bool paused) {
    TimerOptions options;
    // A delay of 0 or less is ignored by update, which then waits for the default interval.
    options.delay = delay;
    schedule(std::move(callback), target, key, options, paused);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Entry* entry = find(target, key, false)) remove(entry);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return find(target, key, false) != nullptr;
}

void Scheduler::scheduleUpdate(SchedulerCallback callback, const void* target, bool paused) {
    if (!callback) return;
    if (Entry* existing = find(target, "", true)) remove(existing);
    auto entry = std::make_unique<Entry>();
    entry->callback = std::move(callback);
    entry->target = target;
    entry->isUpdate = true;
    add(std::move(entry), paused);
}

void Scheduler::unscheduleUpdate(const void* target) {
    if (Entry* entry = find(target, "", true)) remove(entry);
}

bool Scheduler::hasUpdate(const void* target) const {
    return find(target, "", true) != nullptr;
}

// Keeps the target's record and its paused flag; only removeTarget discards them.
std::vector<SchedulerCallback> Scheduler::retireAllFor(const void* target) {
    std::vector<SchedulerCallback> released;
    auto it = targets_.find(target);
    if (it == targets_.end()) return released;
    // Taken out of reach first: what a callback captured may call back in here as it goes.
    std::vector<Entry*> entries;
    entries.swap(it->second.entries);
    released.reserve(entries.size());
    for (Entry* entry : entries) released.push_back(retire(*entry));
    return released;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    // Every entry is retired before any callback is let go (when `released` goes): a captured node's
    // destructor may schedule or unschedule for this same target.
    const std::vector<SchedulerCallback> released = retireAllFor(target);
}

void Scheduler::removeTarget(const void* target) {
    std::vector<SchedulerCallback> released = retireAllFor(target);
    // The target's record goes before its callbacks are let go: one whose captures schedule for this
    // target again gets a fresh record instead of one about to be freed.
    targets_.erase(target);
    released.clear();
}

void Scheduler::pauseTarget(const void* target) {
    // Creates a record even for a target without entries, so that whatever is scheduled for it
    // later starts paused.
    infoFor(target).paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    it->second.paused = false;
    // An unpaused record without entries says nothing that a missing one does not, so it can go.
    if (it->second.entries.empty()) targets_.erase(it);
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

void Scheduler::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.f) {
        log("Scheduler: time scale %f refused; it must be a finite value of 0 or more", scale);
        return;
    }
    timeScale_ = scale;
}

size_t Scheduler::getTimerCount() const {
    // Removed timers stay in the table until a sweep, so they are subtracted.
    return timers_.size() - removedTimers_;
}

void Scheduler::update(float dt, bool loopPaused) {
    ++pass_;
    inPass_ = true;
    const double scaled = static_cast<double>(dt) * timeScale_;
    auto eligible = [&](const Entry& e) {
        // The removed test must come first, because info is null for removed entries.
        return !e.removed && !e.info->paused && e.addedInPass != pass_ &&
               (!loopPaused || e.options.runsWhilePaused);
    };
    auto frameTime = [&](const Entry& e) { return e.options.ignoresTimeScale ? double(dt) : scaled; };

    // Index loops: callbacks may append entries (which then wait for the next pass).
    for (size_t i = 0; i < updates_.size(); ++i) {
        // The reference survives growth of the table during the callback, because the entry itself
        // lives on the heap.
        Entry& entry = *updates_[i];
        if (eligible(entry)) call(entry, static_cast<float>(frameTime(entry)), false);
    }

    for (size_t i = 0; i < timers_.size(); ++i) {
        Entry* entry = timers_[i].get();
        if (!eligible(*entry)) continue;
        // Reached only by eligible timers, so time spent paused does not count towards the delay
        // or interval.
        entry->elapsed += frameTime(*entry);
        const bool first = entry->timesFired == 0;
        // A positive delay replaces the interval for the first firing: delay 2 with interval 0.5
        // fires after 2 seconds, then every 0.5.
        const double due =
            first && entry->options.delay > 0.f ? entry->options.delay : entry->options.interval;
        if (entry->elapsed + kTimeEpsilon < due) continue;
        const float passed = static_cast<float>(entry->elapsed);
        // The overshoot is not carried over, and a timer fires at most once per pass: interval 0.5
        // with frames of 0.2 fires every 0.6, passing 0.6.
        entry->elapsed = 0.0;
        ++entry->timesFired;
        // The repeat value counts firings after the first: 0 fires once, and 2 ends with the third
        // call.
        const bool last =
            entry->options.repeat != kRepeatForever && entry->timesFired > entry->options.repeat;
        call(*entry, passed, last);
    }

    // Cleared before the sweep, which does nothing while a pass is marked as running.
    inPass_ = false;
    sweepIfWorthIt();
}

}  // namespace engine
