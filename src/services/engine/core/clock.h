#pragma once
// The one wall clock. Everything that needs the real time (stamina regeneration, the daily offer, the
// random seed) reads it here, so tests and the runner can fix it and move it, forward or back.
//
// A system clock follows the operating system's real-time clock. A manual clock stands still at the
// time it was given and moves only through setTime() and advance(). The clock is shared by every
// thread; reading it is cheap.

#include <ctime>
#include <mutex>

namespace engine {

class Clock {
  public:
    static Clock& getInstance();

    // Seconds since the Unix epoch, with the nanoseconds as the fraction.
    double now() const;
    // Whole seconds since the epoch (rounded down), as time(NULL) gives them.
    std::time_t seconds() const;
    // Day of the year in the local calendar, 0 (1 January) to 365 (31 December of a leap year).
    int localDayOfYear() const;

    // Makes the clock manual and fixes it at the given time. A non-finite time is refused (logged) and
    // the clock keeps its state.
    void setTime(double secondsSinceEpoch);
    // Moves the clock by the given seconds, which may be negative (the clock set back). On a system
    // clock this first fixes it at the current system time, so it becomes manual. A non-finite amount is
    // refused (logged).
    void advance(double seconds);
    // Returns to the system clock.
    void useSystemTime();
    bool isManual() const;

  private:
    Clock() = default;
    static double systemNow();

    mutable std::mutex mutex_;
    bool manual_ = false;
    double manualTime_ = 0.0;
};

}  // namespace engine
