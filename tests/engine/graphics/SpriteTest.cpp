/*
 * Checks Sprite's defaults, its frame capacity and its handling of frame numbers out of range. The
 * drawing case starts a headless display, where drawing a character fails. The capacity-error case
 * routes the log through TARQUEL_LOG to a scratch file and reads that file back after shutDown.
 */
#include "graphics/Sprite.h"

#include <gtest/gtest.h>

#include "core/Config.h"
#include "graphics/DisplayManager.h"
#include "core/LogManager.h"
#include "TestSupport.h"

using namespace tq;

namespace {

// The capacity of 3 has no effect on size: with no frames the width and height stay 0.
TEST(Sprite, StartsWhiteWithoutFramesOrTransparency) {
  Sprite sprite(3);
  EXPECT_EQ(sprite.getWidth(), 0);
  EXPECT_EQ(sprite.getHeight(), 0);
  EXPECT_EQ(sprite.getFrameCount(), 0);
  EXPECT_EQ(sprite.getColor(), WHITE);
  EXPECT_EQ(sprite.getSlowdown(), 1);
  EXPECT_EQ(sprite.getTransparency(), 0);
  EXPECT_EQ(sprite.getLabel(), "[Undefined]");
}

// Capacity 2 refuses the third frame with -1 and keeps the first two in order.
TEST(Sprite, AcceptsFramesUpToItsCapacity) {
  Sprite sprite(2);
  EXPECT_EQ(sprite.addFrame(Frame(1, 1, "a")), 0);
  EXPECT_EQ(sprite.addFrame(Frame(1, 1, "b")), 0);
  EXPECT_EQ(sprite.addFrame(Frame(1, 1, "c")), -1);
  EXPECT_EQ(sprite.getFrameCount(), 2);
  EXPECT_EQ(sprite.getFrame(0).getString(), "a");
  EXPECT_EQ(sprite.getFrame(1).getString(), "b");
}

TEST(Sprite, FrameNumbersOutOfRangeGiveTheEmptyFrameAndDrawNothing) {
  Config::getInstance().loadConfig("headless:true,");
  ASSERT_EQ(DisplayManager::getInstance().startUp(), 0);
  Sprite sprite(2);
  sprite.addFrame(Frame(1, 1, "a"));
  // 1 equals the frame count, so it is out of range just like -1 and 2.
  for (int number : {-1, 1, 2}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(sprite.getFrame(number).getString(), "");
    EXPECT_EQ(sprite.getFrame(number).getWidth(), 0);
    // Headless drawing fails at the first character, so 0 proves nothing was drawn.
    EXPECT_EQ(sprite.draw(number, Vector(1, 1), 0), 0);
  }
  // Frame 0 exists, so draw reaches the headless failure and returns -1, the contrast that makes
  // the 0s above meaningful.
  EXPECT_EQ(sprite.draw(0, Vector(1, 1), 0), -1);
  DisplayManager::getInstance().shutDown();
}

TEST(Sprite, NegativeCapacityIsReportedAndAcceptsNoFrame) {
  testing_support::TempDir dir;
  // The log file variable is set before startUp so the manager writes to the scratch file.
  testing_support::ScopedEnv log_file("TARQUEL_LOG", dir.file("tarquel.log"));
  LogManager &log_manager = LogManager::getInstance();
  log_manager.setLogTimeString(false);
  log_manager.setLogStepCount(false);
  ASSERT_EQ(log_manager.startUp(), 0);

  Sprite sprite(-2);
  EXPECT_EQ(sprite.addFrame(Frame(1, 1, "a")), -1);
  EXPECT_EQ(sprite.getFrameCount(), 0);
  // Shutting the log down first makes the file complete before it is read back.
  log_manager.shutDown();
  EXPECT_EQ(testing_support::readFile(dir.file("tarquel.log")),
            "Sprite::Sprite(): Error! Unable to allocate -2 frames.\n");
}

TEST(Sprite, HugeCapacityCostsNothingUntilFramesArrive) {
  // Construction with the largest int capacity succeeds, and a frame is then accepted normally.
  Sprite sprite(2147483647);
  EXPECT_EQ(sprite.addFrame(Frame(1, 1, "a")), 0);
  EXPECT_EQ(sprite.getFrameCount(), 1);
}

} // namespace
