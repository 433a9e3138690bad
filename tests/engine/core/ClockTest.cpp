/*
 * Tests Clock with an injected time source, a lambda reading a local by reference, so each test
 * sets the exact time by changing that variable; then it tests the real platform clock across a
 * sleep, the timer-resolution calls, and that clockMicroseconds never decreases.
 */
#include "core/Clock.h"
#include "core/platform.h"

#include <gtest/gtest.h>

namespace {

// split gives the time since the last delta without resetting it, while delta gives the same span
// and restarts it: after 1500 and 500 both read 2000, and then split reads 0.
TEST(Clock, DeltaMeasuresAndResetsSplitOnlyMeasures) {
  long long now = 5000000;
  tq::Clock clock([&now] { return now; });
  EXPECT_EQ(clock.split(), 0);
  now += 1500;
  EXPECT_EQ(clock.split(), 1500);
  now += 500;
  EXPECT_EQ(clock.split(), 2000);
  EXPECT_EQ(clock.delta(), 2000);
  EXPECT_EQ(clock.split(), 0);
  now += 33000;
  EXPECT_EQ(clock.delta(), 33000);
  EXPECT_EQ(clock.delta(), 0);
}

TEST(Clock, ReadingsAreDifferencesWhateverTheClocksOrigin) {
  // A monotonic clock may count from any point; only differences matter.
  long long now = 9000000000000LL;
  tq::Clock clock([&now] { return now; });
  now += 40000;
  EXPECT_EQ(clock.delta(), 40000);
}

TEST(Clock, PlatformClockAdvancesAcrossASleep) {
  tq::Clock clock;
  EXPECT_GE(clock.split(), 0);
  tq::sleepMicroseconds(std::chrono::milliseconds(3));
  int slept = clock.delta();
  EXPECT_GE(slept, 3000);
  EXPECT_GE(clock.split(), 0);
}

TEST(Platform, OneMillisecondResolutionIsGrantedAndReleased) {
  EXPECT_EQ(tq::requestTimerResolution(1), 0);
  EXPECT_EQ(tq::releaseTimerResolution(1), 0);
  EXPECT_EQ(tq::requestTimerResolution(0), tq::TIMER_RESOLUTION_REFUSED);
  EXPECT_EQ(tq::TIMER_RESOLUTION_REFUSED, 97);
}

TEST(Platform, ClockNeverRunsBackwards) {
  long long previous = tq::clockMicroseconds();
  for (int i = 0; i < 1000; i++) {
    long long now = tq::clockMicroseconds();
    ASSERT_GE(now, previous);
    previous = now;
  }
}

} // namespace
