/*
 * Tests an animation that steps through a sprite's frames, showing each frame for the sprite's
 * slowdown number of draws. It also checks the animation's bounding box and how it serializes and
 * deserializes its sprite name, frame index and slowdown count. Three fixtures supply what each
 * group needs. A headless display lets drawing advance the frames while each draw fails. A
 * resource manager with a log lets deserialization look sprites up by name. A real window lets a
 * loaded sprite's frames be checked by their red pixels.
 */
#include "graphics/Animation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LoggedTest.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/Config.h"
#include "core/LogManager.h"
#include "graphics/DisplayManager.h"
#include "graphics/ResourceManager.h"
#include "graphics/Sprite.h"

using namespace tq;
using testing_support::cellArea;
using testing_support::countPixels;
using testing_support::isReddish;

namespace {

// Each frame is 3 by 2 and filled with its own letter ('a', 'b', …), so frames differ. The label
// "hero" becomes the animation's name.
Sprite makeSprite(int frames, int slowdown) {
  Sprite sprite(frames);
  sprite.setWidth(3);
  sprite.setHeight(2);
  sprite.setSlowdown(slowdown);
  sprite.setLabel("hero");
  for (int i = 0; i < frames; i++)
    sprite.addFrame(Frame(3, 2, std::string(6, static_cast<char>('a' + i))));
  return sprite;
}

// Animations drawn into a headless display: every draw fails but the animation still advances.
class AnimationHeadless : public ::testing::Test {
protected:
  // The headless setting must be loaded before startUp, since startUp reads the configuration.
  void SetUp() override {
    Config::getInstance().loadConfig("headless:true,");
    ASSERT_EQ(DisplayManager::getInstance().startUp(), 0);
  }
  void TearDown() override { DisplayManager::getInstance().shutDown(); }
};

// The index is checked before each draw. With 2 frames and slowdown 4, frame 0 shows for four
// draws, then frame 1 for four, then frame 0 again. A slowdown of 0 advances on every draw, just
// as 1 does.
TEST_F(AnimationHeadless, ShowsEachFrameForSlowdownDraws) {
  struct Case {
    int frames, slowdown;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {2, 4, {0, 0, 0, 0, 1, 1, 1, 1, 0, 0}},
      {3, 1, {0, 1, 2, 0, 1}},
      {3, 0, {0, 1, 2, 0}},
      {1, 2, {0, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("frames " + std::to_string(c.frames) + " slowdown " + std::to_string(c.slowdown));
    Sprite sprite = makeSprite(c.frames, c.slowdown);
    Animation animation;
    animation.setSprite(&sprite);
    for (int expected : c.shown) {
      EXPECT_EQ(animation.getIndex(), expected);
      EXPECT_EQ(animation.draw(Vector(5, 5)), -1);
    }
  }
}

// Counts read from a text can be anything an int holds; the largest must not overflow on the way
// round.
TEST_F(AnimationHeadless, CountsAtTheLargestIntGoBackToTheFirstFrame) {
  // With slowdown 2, a count of 1 reaches 2 on the draw, so the index steps from INT_MAX and wraps
  // to frame 0. A count of INT_MAX is already past the slowdown, so frame 0 steps to 1. Both
  // counts restart at 0.
  Sprite sprite = makeSprite(2, 2);
  Animation by_index;
  by_index.setSprite(&sprite);
  by_index.deserialize("sprite_index:2147483647,sprite_slowdown_count:1,");
  by_index.draw(Vector(5, 5));
  EXPECT_EQ(by_index.getIndex(), 0);
  EXPECT_EQ(by_index.getSlowdownCount(), 0);

  Animation by_count;
  by_count.setSprite(&sprite);
  by_count.deserialize("sprite_slowdown_count:2147483647,");
  by_count.draw(Vector(5, 5));
  EXPECT_EQ(by_count.getIndex(), 1);
  EXPECT_EQ(by_count.getSlowdownCount(), 0);
}

// With slowdown 1 the first draw moves to frame 1. A count of -1 then holds that frame through
// five draws; resetting the count to 0 lets the next draw move on to frame 0.
TEST_F(AnimationHeadless, FrozenAnimationKeepsItsFrame) {
  Sprite sprite = makeSprite(2, 1);
  Animation animation;
  animation.setSprite(&sprite);
  animation.draw(Vector(5, 5));
  animation.setSlowdownCount(-1);
  for (int i = 0; i < 5; i++)
    animation.draw(Vector(5, 5));
  EXPECT_EQ(animation.getIndex(), 1);
  EXPECT_EQ(animation.getSlowdownCount(), -1);

  animation.setSlowdownCount(0);
  animation.draw(Vector(5, 5));
  EXPECT_EQ(animation.getIndex(), 0);
}

// Without a sprite there is nothing to draw, so draw reports success even though the display is
// headless.
TEST_F(AnimationHeadless, WithoutSpriteDrawsNothingAndSucceeds) {
  Animation animation;
  EXPECT_EQ(animation.draw(Vector(5, 5)), 0);
}

// Setting a sprite resets the index to 0, takes the name from the sprite's label and keeps the
// slowdown count. Clearing the sprite keeps the name.
TEST(Animation, SettingASpriteRestartsItsFramesButNotTheCount) {
  Sprite sprite = makeSprite(3, 5);
  Animation animation;
  animation.setIndex(2);
  animation.setSlowdownCount(3);
  animation.setSprite(&sprite);
  EXPECT_EQ(animation.getSprite(), &sprite);
  EXPECT_EQ(animation.getName(), "hero");
  EXPECT_EQ(animation.getIndex(), 0);
  EXPECT_EQ(animation.getSlowdownCount(), 3);

  animation.setSprite(nullptr);
  EXPECT_EQ(animation.getSprite(), nullptr);
  EXPECT_EQ(animation.getName(), "hero");
}

// Without a sprite the box is just under one cell, centred on the owner. A 3 by 2 sprite gives a
// box whose corner is at (-1.5, -1).
TEST(Animation, BoxIsCentredOnTheOwnerLikeTheFrame) {
  Sprite sprite = makeSprite(1, 1);
  Animation animation;
  EXPECT_EQ(animation.getBox(), Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f));
  animation.setSprite(&sprite);
  EXPECT_EQ(animation.getBox(), Box(Vector(-1.5f, -1.0f), 3.0f, 2.0f));
}

// A new animation counts as modified, so its first serialize("") writes every field and clears the
// flag; the next call writes nothing. "ALL", or a list naming ANIMATION, forces the fields out,
// while a list without ANIMATION does not.
TEST(Animation, SerializesWhenAskedOrModified) {
  Animation animation;
  EXPECT_EQ(animation.serialize(""), "sprite_name:,sprite_index:0,sprite_slowdown_count:0,");
  EXPECT_EQ(animation.serialize(""), "");
  EXPECT_EQ(animation.serialize("ID,POSITION,"), "");
  EXPECT_EQ(animation.serialize("ALL"), "sprite_name:,sprite_index:0,sprite_slowdown_count:0,");
  EXPECT_EQ(animation.serialize("ID,ANIMATION,"),
            "sprite_name:,sprite_index:0,sprite_slowdown_count:0,");

  // Setting a field to the value it has is no change.
  animation.setIndex(0);
  animation.setSlowdownCount(0);
  animation.setName("");
  EXPECT_EQ(animation.serialize(""), "");

  animation.setName("hero");
  animation.setIndex(1);
  animation.setSlowdownCount(2);
  EXPECT_TRUE(animation.isModified());
  EXPECT_EQ(animation.serialize(""), "sprite_name:hero,sprite_index:1,sprite_slowdown_count:2,");
  EXPECT_FALSE(animation.isModified());
}

// Deserialization finds sprites through the resource manager.
class AnimationWithResources : public testing_support::LoggedTest {
protected:
  void SetUp() override {
    LogManager &log_manager = LogManager::getInstance();
    log_manager.setLogTimeString(false);
    log_manager.setLogStepCount(false);
    log_manager.setFlush(true);
    ASSERT_EQ(log_manager.startUp(), 0);
    ASSERT_EQ(ResourceManager::getInstance().startUp(), 0);
    ASSERT_EQ(ResourceManager::getInstance().loadSprite(
                  std::string(TQ_TEST_DATA_DIR) + "/sprites/example.txt", "example"),
              0);
  }
  void TearDown() override {
    ResourceManager::getInstance().shutDown();
    LogManager::getInstance().shutDown();
  }
};

// The sprite is set before the index and count, because setting a sprite resets the index to 0 and
// would otherwise undo "sprite_index:1".
TEST_F(AnimationWithResources, DeserializeSetsTheSpriteThenTheIndexAndCount) {
  Animation animation;
  EXPECT_EQ(
      animation.deserialize("id:4,sprite_name:example,sprite_index:1,sprite_slowdown_count:3,"), 0);
  EXPECT_EQ(animation.getSprite(), ResourceManager::getInstance().getSprite("example"));
  EXPECT_EQ(animation.getName(), "example");
  EXPECT_EQ(animation.getIndex(), 1);
  EXPECT_EQ(animation.getSlowdownCount(), 3);

  // Keys that are absent leave their fields alone.
  EXPECT_EQ(animation.deserialize("sprite_index:0,"), 0);
  EXPECT_EQ(animation.getIndex(), 0);
  EXPECT_EQ(animation.getSlowdownCount(), 3);
  EXPECT_EQ(animation.getName(), "example");
}

// The name is taken even when no sprite of that name exists; the current sprite stays and the miss
// is logged.
TEST_F(AnimationWithResources, DeserializeOfAnUnknownSpriteKeepsTheSpriteButTakesTheName) {
  Animation animation;
  Sprite *p_example = ResourceManager::getInstance().getSprite("example");
  animation.setSprite(p_example);
  EXPECT_EQ(animation.deserialize("sprite_name:ghost,"), 0);
  EXPECT_EQ(animation.getSprite(), p_example);
  EXPECT_EQ(animation.getName(), "ghost");
  EXPECT_NE(logText().find("Animation::Match(): Sprite 'ghost' not found\n"), std::string::npos);
}

// The corner-mark sprite: 3 x 2 red frames, '.' transparent, slowdown 2; the mark sits in the
// top-left cell of frame 1 and the bottom-right cell of frame 2.
class AnimationWindow : public testing_support::WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(ResourceManager::getInstance().startUp(), 0);
    ASSERT_EQ(ResourceManager::getInstance().loadSprite(
                  std::string(TQ_TEST_DATA_DIR) + "/sprites/corner-mark.txt", "corner-mark"),
              0);
  }
  void TearDown() override {
    ResourceManager::getInstance().shutDown();
    WindowTest::TearDown();
  }
};

// Slowdown 2 shows frame 1, with its mark in the top-left cell, for two draws, then frame 2, with
// its mark in the bottom-right cell, for two, then frame 1 again.
TEST_F(AnimationWindow, LoadedSpriteAnimatesWithItsSlowdownCentredOnThePosition) {
  Animation animation;
  animation.setSprite(ResourceManager::getInstance().getSprite("corner-mark"));
  // Drawn at (10, 5), the frame's columns are 9 to 11 and its rows 4.5 and 5.5.
  const bool top_left_shown[] = {true, true, false, false, true};
  for (bool top_left : top_left_shown) {
    window()->clear();
    ASSERT_EQ(animation.draw(Vector(10, 5)), 0);
    sf::Image image = shot();
    EXPECT_EQ(countPixels(image, cellArea(9, 4.5f, 3), isReddish) > 0, top_left);
    EXPECT_EQ(countPixels(image, cellArea(11, 5.5f, 3), isReddish) > 0, !top_left);
    // The middle cell is transparent in both frames, so no red may appear there.
    EXPECT_EQ(countPixels(image, cellArea(10, 5, 3), isReddish), 0);
  }
}

} // namespace
