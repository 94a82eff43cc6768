/*
 * Gives the time either from the operating system or from a stored manual value, chosen by one
 * flag. The flag and the value are guarded by one mutex, and the whole-second and calendar queries
 * build on the same reading.
 */
#include "services/engine/core/clock.h"

#include <cmath>

#include "services/engine/core/log.h"

namespace engine {

Clock& Clock::getInstance() {
    static Clock clock;
    return clock;
}

double Clock::systemNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double Clock::now() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return manual_ ? manualTime_ : systemNow();
}

std::time_t Clock::seconds() const {
    // Rounding down matters before the epoch: -0.5 gives -1, where a plain cast would give 0.
    return static_cast<std::time_t>(std::floor(now()));
}

int Clock::localDayOfYear() const {
    const std::time_t when = seconds();
    std::tm local{};
    if (!localtime_r(&when, &local)) return 0;
    return local.tm_yday;
}

void Clock::setTime(double secondsSinceEpoch) {
    if (!std::isfinite(secondsSinceEpoch)) {
        log("Clock: refused to set the time to %f; give a finite number of seconds", secondsSinceEpoch);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    manual_ = true;
    manualTime_ = secondsSinceEpoch;
}

void Clock::advance(double seconds) {
    if (!std::isfinite(seconds)) {
        log("Clock: refused to advance by %f seconds; give a finite number", seconds);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (!manual_) {
        manual_ = true;
        // Reads the system time directly because now() would lock the mutex already held here.
        manualTime_ = systemNow();
    }
    manualTime_ += seconds;
}

void Clock::useSystemTime() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The stored time can stay, since both ways back to manual mode overwrite it first.
    manual_ = false;
}

bool Clock::isManual() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return manual_;
}

}  // namespace engine
