#include "loop/FramePacer.h"
#include "core/Clock.h"
#include "core/LogManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// A simulated clock: steps take the work time the test gives them, and each sleep lasts the
// requested milliseconds plus an oversleep the test chooses.
class SimulatedFrames : public testing::Test {
protected:
  void SetUp() override {
    tq::LogManager::getInstance().setLogTimeString(false);
    tq::LogManager::getInstance().setLogStepCount(false);
  }

  // Runs one step of work_us microseconds and ends it with the pacer; returns the microseconds
  // slept (-1 for no sleep).
  long long step(tq::FramePacer &pacer, int step_count, int work_us, int oversleep_us = 0) {
    clock.delta();
    now += work_us;
    next_oversleep = oversleep_us;
    size_t sleeps_before = sleeps.size();
    pacer.sleepOffFrame(clock, step_count);
    return sleeps.size() > sleeps_before ? sleeps.back() : -1;
  }

  tq::Sleeper sleeper() {
    return [this](std::chrono::microseconds slept) {
      sleeps.push_back(slept.count());
      now += slept.count() + next_oversleep;
    };
  }

  long long now = 1000000;
  int next_oversleep = 0;
  std::vector<long long> sleeps;
  tq::Clock clock{[this] { return now; }};
};

TEST_F(SimulatedFrames, SleepsOffTheRestOfTheFrame) {
  tq::FramePacer pacer(33, sleeper());
  EXPECT_EQ(step(pacer, 0, 5000), 28000);
  EXPECT_EQ(pacer.getAdjustTime(), 0);
  EXPECT_EQ(step(pacer, 1, 0), 33000);
}

// Frame times whose microseconds do not fit an int are still slept off whole.
TEST_F(SimulatedFrames, LongFrameTimeIsCountedWithoutOverflow) {
  for (int frame_time : {2183648, INT_MAX}) {
    SCOPED_TRACE(frame_time);
    tq::FramePacer pacer(frame_time, sleeper());
    EXPECT_EQ(step(pacer, 1, 5000), frame_time * 1000LL - 5000);
  }
}

TEST_F(SimulatedFrames, OversleepShortensTheNextSleep) {
  tq::FramePacer pacer(33, sleeper());
  EXPECT_EQ(step(pacer, 0, 5000, 2000), 28000);
  EXPECT_EQ(pacer.getAdjustTime(), 2000);
  EXPECT_EQ(step(pacer, 1, 5000), 26000);
  EXPECT_EQ(pacer.getAdjustTime(), 0);
}

TEST_F(SimulatedFrames, SleepsWhatIsLeftToTheMicrosecond) {
  tq::FramePacer pacer(33, sleeper());
  EXPECT_EQ(step(pacer, 0, 5500), 27500);
  EXPECT_EQ(pacer.getAdjustTime(), 0);
  // Less than a millisecond left is slept too; a pacer that slept only whole milliseconds would
  // let a 1 ms frame spin.
  EXPECT_EQ(step(pacer, 1, 32500), 500);
  EXPECT_EQ(step(pacer, 2, 999, 70), 32001);
  EXPECT_EQ(pacer.getAdjustTime(), 70);
}

TEST_F(SimulatedFrames, OverrunningStepCantKeepUp) {
  tq::FramePacer pacer(33, sleeper());
  CaptureStderr();
  EXPECT_EQ(step(pacer, 1, 40999), -1);
  EXPECT_EQ(step(pacer, 2, 33000), -1);
  EXPECT_EQ(GetCapturedStderr(),
            "GameManager::run(): Can't keep up! frame_time 33 ms, split 40 ms\n"
            "GameManager::run(): Can't keep up! frame_time 33 ms, split 33 ms\n");
  EXPECT_EQ(pacer.getAdjustTime(), 0);
}

TEST_F(SimulatedFrames, FirstStepNeverWarns) {
  tq::FramePacer pacer(33, sleeper());
  CaptureStderr();
  EXPECT_EQ(step(pacer, 0, 50000), -1);
  EXPECT_EQ(GetCapturedStderr(), "");
}

TEST_F(SimulatedFrames, OverrunRightAfterAnOversleepIsForgiven) {
  tq::FramePacer pacer(33, sleeper());
  EXPECT_EQ(step(pacer, 0, 3000, 4000), 30000);
  ASSERT_EQ(pacer.getAdjustTime(), 4000);
  CaptureStderr();
  // 30 ms of work plus the 4 ms carried over leave nothing to sleep: no warning, carry cleared.
  EXPECT_EQ(step(pacer, 1, 30000), -1);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(pacer.getAdjustTime(), 0);
  CaptureStderr();
  EXPECT_EQ(step(pacer, 2, 34000), -1);
  EXPECT_EQ(GetCapturedStderr(),
            "GameManager::run(): Can't keep up! frame_time 33 ms, split 34 ms\n");
}

TEST_F(SimulatedFrames, ZeroOrNegativeFrameTimeNeverSleepsNorWarns) {
  for (int frame_time : {0, -10}) {
    SCOPED_TRACE(frame_time);
    tq::FramePacer pacer(frame_time, sleeper());
    CaptureStderr();
    for (int step_count = 0; step_count < 5; step_count++)
      EXPECT_EQ(step(pacer, step_count, 1000), -1);
    EXPECT_EQ(GetCapturedStderr(), "");
  }
  EXPECT_TRUE(sleeps.empty());
}

// Each overrun is a measurement: a loop that overruns step after step reports every one, where
// any other message repeated so often would be collapsed.
TEST_F(SimulatedFrames, EveryOverrunIsReportedHoweverMany) {
  tq::FramePacer pacer(1, sleeper());
  CaptureStderr();
  for (int step_count = 1; step_count <= 200; step_count++)
    step(pacer, step_count, 2000);
  const std::string captured = GetCapturedStderr();
  EXPECT_EQ(std::count(captured.begin(), captured.end(), '\n'), 200);
  EXPECT_EQ(captured.find("left out"), std::string::npos);
}

} // namespace
