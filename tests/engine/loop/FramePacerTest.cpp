#include "loop/FramePacer.h"
#include "core/Clock.h"
#include "core/LogManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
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
  // 30 ms of work plus the 4 ms carried over leave nothing to sleep: no warning; the 3 ms left
  // of the frame pay off part of the carry, the rest stays for the next frame.
  EXPECT_EQ(step(pacer, 1, 30000), -1);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(pacer.getAdjustTime(), 1000);
  // An overrun while oversleep is still carried is forgiven too, and clears the carry.
  CaptureStderr();
  EXPECT_EQ(step(pacer, 2, 34000), -1);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(pacer.getAdjustTime(), 0);
  CaptureStderr();
  EXPECT_EQ(step(pacer, 3, 34000), -1);
  EXPECT_EQ(GetCapturedStderr(),
            "GameManager::run(): Can't keep up! frame_time 33 ms, split 34 ms\n");
}

// Wake-ups later than what is left of the frame: the oversleep that a frame cannot take off is
// carried into the next ones, so over many frames the loop still keeps the asked rate.
TEST_F(SimulatedFrames, LateWakeUpsBeyondTheFrameAreMadeUpLater) {
  struct Case {
    int frame_time;
    int least_work_us;
    int most_work_us;
    int least_late_us;
    int most_late_us;
  };
  const Case cases[] = {
      {1, 500, 900, 300, 300}, {1, 0, 300, 0, 1500},   {2, 1000, 1900, 300, 900},
      {5, 3000, 4800, 0, 2500}, {16, 10000, 15000, 0, 8000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.frame_time);
    tq::FramePacer pacer(c.frame_time, sleeper());
    std::mt19937 random(static_cast<unsigned int>(c.frame_time));
    std::uniform_int_distribution<int> work_us(c.least_work_us, c.most_work_us);
    std::uniform_int_distribution<int> late_us(c.least_late_us, c.most_late_us);
    const int frames = 1000;
    const long long start = now;
    for (int step_count = 0; step_count < frames; step_count++)
      step(pacer, step_count, work_us(random), late_us(random));
    const double asked_us = frames * c.frame_time * 1000.0;
    EXPECT_NEAR(static_cast<double>(now - start) / asked_us, 1.0, 0.01);
  }
}

// A sleep that wakes seconds late is made up only a few frames' worth: the loop then runs a few
// steps without sleeping, not one for every frame the stall took.
TEST_F(SimulatedFrames, AStallIsMadeUpOnlyAFewFramesWorth) {
  struct Case {
    int frame_time;
    int work_us;
    std::vector<long long> sleeps_after;
  };
  const Case cases[] = {
      // Two frames carried: 32 ms of the first frame and 32 of the second pay off 64 of 66.
      {33, 1000, {-1, -1, 30000, 32000}},
      // The shortest frames carry 10 ms: ten steps without sleeping.
      {1, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1000}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.frame_time);
    tq::FramePacer pacer(c.frame_time, sleeper());
    step(pacer, 0, c.work_us, 2000000);
    std::vector<long long> sleeps_after;
    for (size_t i = 0; i < c.sleeps_after.size(); i++)
      sleeps_after.push_back(step(pacer, static_cast<int>(i) + 1, c.work_us));
    EXPECT_EQ(sleeps_after, c.sleeps_after);
  }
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
