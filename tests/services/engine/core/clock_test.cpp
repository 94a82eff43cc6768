/*
 * Exercises the engine::Clock singleton in its two states, following the system's real-time clock
 * or standing at a time set by hand. setTime and advance put it in the manual state and
 * useSystemTime takes it back. The instance is shared by the whole process, so both fixtures
 * return it to system time in TearDown. The day-of-year cases also change the TZ environment
 * variable, which their fixture saves and restores.
 */
#include "services/engine/core/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "services/engine/core/log.h"

namespace {

using engine::Clock;

class ClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Clock::getInstance().useSystemTime();
        // The sink captures this, so TearDown has to put the previous one back before the fixture
        // is destroyed.
        previousSink_ = engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(previousSink_);
        Clock::getInstance().useSystemTime();
    }

    static double systemNow() {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }

    std::vector<std::string> lines_;
    engine::LogSink previousSink_;
};

TEST_F(ClockTest, SystemClockFollowsTheRealTimeClock) {
    Clock& clock = Clock::getInstance();
    EXPECT_FALSE(clock.isManual());
    // Readings taken before and after the calls bracket them, so no tolerance is needed. This
    // holds as long as the system clock is not set back in between.
    const double before = systemNow();
    const double now = clock.now();
    const std::time_t seconds = clock.seconds();
    const double after = systemNow();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    EXPECT_LE(static_cast<std::time_t>(before), seconds);
    EXPECT_LE(seconds, static_cast<std::time_t>(after));
}

TEST_F(ClockTest, ManualClockStandsStillAndMovesBothWays) {
    Clock& clock = Clock::getInstance();
    clock.setTime(1700000000.75);
    EXPECT_TRUE(clock.isManual());
    EXPECT_EQ(clock.now(), 1700000000.75);
    EXPECT_EQ(clock.now(), 1700000000.75);
    EXPECT_EQ(clock.seconds(), 1700000000);

    // The fractions are sums of powers of two and therefore exact in a double, which is why
    // EXPECT_EQ works: 1700000000.75 + 3600.5 = 1700003601.25.
    clock.advance(3600.5);
    EXPECT_EQ(clock.now(), 1700003601.25);
    clock.advance(-7200);
    EXPECT_EQ(clock.now(), 1699996401.25);
    EXPECT_EQ(clock.seconds(), 1699996401);

    clock.setTime(-0.5);  // before the epoch: seconds round down, like the calendar does
    EXPECT_EQ(clock.seconds(), -1);

    clock.useSystemTime();
    EXPECT_FALSE(clock.isManual());
}

TEST_F(ClockTest, AdvancingTheSystemClockFixesItAtTheCurrentTime) {
    Clock& clock = Clock::getInstance();
    const double before = systemNow();
    clock.advance(100);
    const double after = systemNow();
    EXPECT_TRUE(clock.isManual());
    EXPECT_GE(clock.now(), before + 100);
    EXPECT_LE(clock.now(), after + 100);
}

TEST_F(ClockTest, NonFiniteTimesAreRefusedAndTheClockKeepsItsState) {
    Clock& clock = Clock::getInstance();
    clock.setTime(500);
    clock.setTime(std::nan(""));
    clock.advance(INFINITY);
    EXPECT_EQ(clock.now(), 500);
    // One line for each refused call: the NaN given to setTime and the infinity given to advance.
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_NE(lines_[0].find("Clock: refused"), std::string::npos);

    clock.useSystemTime();
    // A refused time must not switch the clock to manual either.
    clock.setTime(INFINITY);
    EXPECT_FALSE(clock.isManual());
}

// dayOfYear counts from 0: 1 January is 0 and 31 December is 364, or 365 in a leap year.
struct DayCase {
    const char* timeZone;
    double secondsSinceEpoch;
    int dayOfYear;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DayCase& c, std::ostream* os) {
    *os << c.timeZone << " at " << static_cast<long long>(c.secondsSinceEpoch);
}

class ClockDayTest : public ::testing::TestWithParam<DayCase> {
  protected:
    void SetUp() override {
        // The text is copied because a later setenv may invalidate the pointer getenv returned.
        // Whether TZ was set at all is kept apart from its text, so that TearDown can unset it
        // instead of leaving an empty value.
        const char* previous = std::getenv("TZ");
        hadTimeZone_ = previous != nullptr;
        if (previous) previousTimeZone_ = previous;
    }
    void TearDown() override {
        if (hadTimeZone_) {
            setenv("TZ", previousTimeZone_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // Without this the C library could go on using the last case's zone after the variable is
        // restored.
        tzset();
        Clock::getInstance().useSystemTime();
    }
    bool hadTimeZone_ = false;
    std::string previousTimeZone_;
};

TEST_P(ClockDayTest, CountsDaysOfTheLocalCalendar) {
    const DayCase& c = GetParam();
    setenv("TZ", c.timeZone, 1);
    // Makes the C library take up the new TZ; some of its conversion functions do not look at the
    // variable again by themselves.
    tzset();
    Clock::getInstance().setTime(c.secondsSinceEpoch);
    EXPECT_EQ(Clock::getInstance().localDayOfYear(), c.dayOfYear);
}

// 1704067200 is 2024-01-01T00:00:00Z; 2024 is a leap year.
INSTANTIATE_TEST_SUITE_P(Table, ClockDayTest,
                         ::testing::Values(DayCase{"UTC0", 1704067200, 0}, DayCase{"UTC0", 1704067199, 364},
                                           DayCase{"UTC0", 1704067200 + 365 * 86400.0 + 86399, 365},
                                           DayCase{"UTC0", 1704067200 + 59 * 86400.0, 59},
                                           // Nine hours ahead: still the old year in UTC, new year locally.
                                           DayCase{"JST-9", 1704067200 - 3600, 0},
                                           DayCase{"JST-9", 1704067200 + 15 * 3600, 1},
                                           // Five hours behind: the new UTC day is still yesterday locally.
                                           DayCase{"EST5", 1704067200 + 4 * 3600, 364}));

}  // namespace
