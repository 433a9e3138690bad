// The game's data files as the game meets them: every sprite loads through the resource manager
// with the size the game relies on and draws whole inside the window, the configuration file
// gives the game's window, every sound effect and the music decode through SFML and can be heard,
// and the music is long enough and loops from silence to silence.
#include <SFML/Audio/InputSoundFile.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Flashing.h"
#include "LoggedTest.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/Config.h"
#include "core/LogManager.h"
#include "graphics/Animation.h"
#include "graphics/DisplayManager.h"
#include "graphics/ResourceManager.h"
#include "graphics/Sprite.h"

using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// Every sprite of the game, with the size and frame count that the game's code relies on.
struct SpriteFile {
  const char *label;
  const char *file;
  int width;
  int height;
  int frames;
};

const SpriteFile SPRITE_FILES[] = {
    {"hero", "sprites/hero-spr.txt", 3, 3, 4},
    {"sword-left", "sprites/sword-left-spr.txt", 5, 1, 1},
    {"sword-right", "sprites/sword-right-spr.txt", 5, 1, 1},
    {"sword-up", "sprites/sword-up-spr.txt", 1, 3, 1},
    {"sword-down", "sprites/sword-down-spr.txt", 1, 3, 1},
    {"sword-left-powered", "sprites/sword-left-powered-spr.txt", 7, 1, 2},
    {"sword-right-powered", "sprites/sword-right-powered-spr.txt", 7, 1, 2},
    {"sword-up-powered", "sprites/sword-up-powered-spr.txt", 3, 5, 2},
    {"sword-down-powered", "sprites/sword-down-powered-spr.txt", 3, 5, 2},
    {"block", "sprites/block-spr.txt", 1, 1, 1},
    {"door", "sprites/door-spr.txt", 1, 1, 1},
    {"trophy", "sprites/trophy-spr.txt", 7, 5, 2},
    {"heart", "sprites/heart-spr.txt", 4, 3, 1},
    {"powerup", "sprites/powerup-spr.txt", 3, 3, 2},
    {"demon", "sprites/demon-spr.txt", 5, 3, 2},
    {"demon-hurt", "sprites/demon-hurt-spr.txt", 5, 3, 1},
    {"cyclops", "sprites/cyclops-spr.txt", 5, 3, 2},
    {"cyclops-hurt", "sprites/cyclops-hurt-spr.txt", 5, 3, 1},
    {"harpy", "sprites/harpy-spr.txt", 5, 3, 2},
    {"harpy-hurt", "sprites/harpy-hurt-spr.txt", 5, 3, 1},
    {"title", "sprites/title-spr.txt", 77, 21, 1},
    {"you-died", "sprites/you-died-spr.txt", 77, 13, 1},
    {"you-win", "sprites/you-win-spr.txt", 77, 13, 1}};

// Starts the log in a scratch file at a threshold that lets the loader's warnings through.
void startLog(int level) {
  tq::LogManager &log_manager = tq::LogManager::getInstance();
  log_manager.setLogTimeString(false);
  log_manager.setLogStepCount(false);
  log_manager.setFlush(true);
  log_manager.setLogLevel(level);
  ASSERT_EQ(log_manager.startUp(), 0);
}

void loadEverySprite() {
  for (const SpriteFile &sprite : SPRITE_FILES)
    tq::ResourceManager::getInstance().loadSprite(sprite.file, sprite.label);
}

bool isWarningOrError(const std::string &line) {
  return line.find("Warning") != std::string::npos || line.find("Error") != std::string::npos;
}

// The game's sprites loaded by a started resource manager, its log at the warnings' threshold.
class GameSprites : public testing_support::LoggedTest {
protected:
  void SetUp() override {
    startLog(5);
    ASSERT_EQ(tq::ResourceManager::getInstance().startUp(), 0);
  }
  void TearDown() override {
    tq::ResourceManager::getInstance().shutDown();
    tq::LogManager::getInstance().shutDown();
  }
  tq::Sprite *sprite(const std::string &label) const {
    return tq::ResourceManager::getInstance().getSprite(label);
  }
};

// The game's title and game-over pictures drawn into the real window.
class GameScreens : public testing_support::WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(tq::ResourceManager::getInstance().startUp(), 0);
    loadEverySprite();
  }
  void TearDown() override {
    tq::ResourceManager::getInstance().shutDown();
    WindowTest::TearDown();
  }
};

const char *const EFFECT_FILES[] = {
    "sounds/enemy-death-1-snd.wav", "sounds/explosion-snd.wav", "sounds/player-damage-snd.wav",
    "sounds/player-death-snd.wav",  "sounds/powerup-snd.wav",   "sounds/spacey-snd.wav",
    "sounds/victory-snd.wav",       "sounds/health-snd.wav",    "sounds/doors-open-snd.wav"};
const char *const MUSIC_FILE = "sounds/background-msc.wav";

struct Decoded {
  bool opened = false;
  unsigned sample_rate = 0;
  unsigned channels = 0;
  std::vector<sf::Int16> samples;

  double seconds() const {
    return channels ? static_cast<double>(samples.size()) / channels / sample_rate : 0.0;
  }
};

Decoded decode(const std::string &relative_path) {
  Decoded result;
  sf::InputSoundFile file;
  result.opened = file.openFromFile(std::string(TQ_SOURCE_DIR) + "/" + relative_path);
  if (!result.opened)
    return result;
  result.sample_rate = file.getSampleRate();
  result.channels = file.getChannelCount();
  result.samples.resize(static_cast<size_t>(file.getSampleCount()));
  result.samples.resize(
      static_cast<size_t>(file.read(result.samples.data(), result.samples.size())));
  return result;
}

// Loudest sample as a share of full scale.
double peakOf(const std::vector<sf::Int16> &samples, size_t first, size_t count) {
  int loudest = 0;
  for (size_t i = first; i < first + count && i < samples.size(); i++)
    loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
  return loudest / 32768.0;
}

double peakOf(const std::vector<sf::Int16> &samples) {
  return peakOf(samples, 0, samples.size());
}

// Which cells of a frame are lit: 'x' for a drawn character, '.' for a transparent one or a space.
std::string litCells(const std::string &frame, char transparency) {
  std::string lit;
  for (char ch : frame)
    lit += ch == transparency || ch == ' ' ? '.' : 'x';
  return lit;
}

} // namespace

TEST_F(GameSprites, EveryFileLoadsWithItsSizeAndFramesWithoutAnyWarning) {
  for (const SpriteFile &expected : SPRITE_FILES) {
    SCOPED_TRACE(expected.file);
    EXPECT_EQ(tq::ResourceManager::getInstance().loadSprite(expected.file, expected.label), 0);
    tq::Sprite *p_sprite = sprite(expected.label);
    ASSERT_NE(p_sprite, nullptr);
    EXPECT_EQ(p_sprite->getLabel(), expected.label);
    EXPECT_EQ(p_sprite->getWidth(), expected.width);
    EXPECT_EQ(p_sprite->getHeight(), expected.height);
    EXPECT_EQ(p_sprite->getFrameCount(), expected.frames);
  }
  for (const std::string &line : logLines())
    EXPECT_FALSE(isWarningOrError(line)) << line;
}

TEST_F(GameSprites, HurtMonstersKeepTheirSizeButLookDifferent) {
  loadEverySprite();
  for (std::string monster : {"cyclops", "demon", "harpy"}) {
    SCOPED_TRACE(monster);
    tq::Sprite *p_normal = sprite(monster);
    tq::Sprite *p_hurt = sprite(monster + "-hurt");
    ASSERT_NE(p_normal, nullptr);
    ASSERT_NE(p_hurt, nullptr);
    EXPECT_EQ(p_hurt->getWidth(), p_normal->getWidth());
    EXPECT_EQ(p_hurt->getHeight(), p_normal->getHeight());
    EXPECT_NE(p_hurt->getColor(), p_normal->getColor());
    EXPECT_NE(p_hurt->getFrame(0).getString(), p_normal->getFrame(0).getString());
  }
}

TEST_F(GameSprites, TheThreeMonstersAndThePickUpsEachHaveTheirOwnLook) {
  loadEverySprite();
  const char *labels[] = {"cyclops", "demon", "harpy"};
  for (const char *first : labels)
    for (const char *second : labels)
      if (std::string(first) < second) {
        SCOPED_TRACE(std::string(first) + " and " + second);
        EXPECT_NE(sprite(first)->getColor(), sprite(second)->getColor());
        EXPECT_NE(sprite(first)->getFrame(0).getString(), sprite(second)->getFrame(0).getString());
      }
  EXPECT_NE(sprite("door")->getFrame(0).getString(), sprite("block")->getFrame(0).getString());
  EXPECT_NE(sprite("door")->getColor(), sprite("block")->getColor());
}

// A pick-up is told apart at a glance from the hero, from what hurts the hero and from the walls:
// never in the colour of the hero, a monster, a block or a door, and never of the same shape; in
// the white of a hurt monster only when its size is another; and nothing like a sword blade.
TEST_F(GameSprites, PickUpsReadApartFromTheHeroMonstersWallsAndDoors) {
  loadEverySprite();
  const char *const others[] = {"hero", "cyclops", "demon", "harpy", "block", "door"};
  for (const char *pick_up : {"heart", "powerup", "trophy"}) {
    SCOPED_TRACE(pick_up);
    tq::Sprite *p_pick_up = sprite(pick_up);
    ASSERT_NE(p_pick_up, nullptr);
    for (const char *other : others) {
      SCOPED_TRACE(other);
      tq::Sprite *p_other = sprite(other);
      ASSERT_NE(p_other, nullptr);
      EXPECT_NE(p_pick_up->getColor(), p_other->getColor());
      EXPECT_NE(p_pick_up->getFrame(0).getString(), p_other->getFrame(0).getString());
    }
    for (const char *other : {"cyclops-hurt", "demon-hurt", "harpy-hurt"}) {
      SCOPED_TRACE(other);
      tq::Sprite *p_other = sprite(other);
      bool same_size = p_other->getWidth() == p_pick_up->getWidth() &&
                       p_other->getHeight() == p_pick_up->getHeight();
      EXPECT_FALSE(same_size && p_other->getColor() == p_pick_up->getColor());
    }
    for (int i = 0; i < p_pick_up->getFrameCount(); i++) {
      std::string frame = p_pick_up->getFrame(i).getString();
      EXPECT_EQ(frame.find("=="), std::string::npos) << frame;
    }
  }
  EXPECT_NE(sprite("heart")->getFrame(0).getString(), sprite("powerup")->getFrame(0).getString());
}

// No sprite's animation changes the colour of any of its cells (lit in the sprite's colour, or
// not lit) more than three times in any second of play at the game's 33 ms step, whatever its
// frames and slowdown: glyphs may change, the lit cells stay.
TEST_F(GameSprites, NoAnimationChangesColourMoreThanThreeTimesASecond) {
  loadEverySprite();
  for (const SpriteFile &file : SPRITE_FILES) {
    SCOPED_TRACE(file.label);
    tq::Sprite *p_sprite = sprite(file.label);
    ASSERT_NE(p_sprite, nullptr);
    tq::Animation animation;
    animation.setSprite(p_sprite);
    std::vector<std::string> shown;
    for (int i = 0; i < 4 * STEPS_PER_SECOND; i++) {
      shown.push_back(litCells(p_sprite->getFrame(animation.getIndex()).getString(),
                               p_sprite->getTransparency()));
      animation.draw(tq::Vector(0, 0));
    }
    EXPECT_LE(mostChangesInAnyWindow(shown, STEPS_PER_SECOND), 3);
  }
}

TEST_F(GameSprites, TitleListsThePauseKeyAmongTheControls) {
  loadEverySprite();
  tq::Sprite *p_title = sprite("title");
  ASSERT_NE(p_title, nullptr);
  std::string picture = p_title->getFrame(0).getString();
  for (const char *control :
       {"Move: arrow keys or W A S D", "Swing: Space", "Pause: P or Escape", "Q to quit"})
    EXPECT_NE(picture.find(control), std::string::npos) << control;
}

TEST(GameConfig, FileSetsTheGamesWindowAndFrameTime) {
  ScopedEnv config_file{"TARQUEL_CONFIG", std::string(TQ_SOURCE_DIR) + "/tq-config.txt"};
  tq::Config &config = tq::Config::getInstance();
  config.loadConfig("");
  EXPECT_EQ(config.getWindowTitle(), "Dungeon");
  EXPECT_EQ(config.getWindowHorizontalPixels(), 1024);
  EXPECT_EQ(config.getWindowVerticalPixels(), 768);
  EXPECT_EQ(config.getWindowHorizontalChars(), 80);
  EXPECT_EQ(config.getWindowVerticalChars(), 24);
  EXPECT_EQ(config.getFrameTime(), 33);
  EXPECT_FLOAT_EQ(config.getFontScale(), 2.0f);
  EXPECT_EQ(config.getSceneGraph(), "grid");
  EXPECT_EQ(config.getFontFile(), "tq-font.ttf");
  EXPECT_FALSE(config.getHeadless());
  EXPECT_FALSE(config.getNetworking());
}

// The title and the game-over pictures, centred in the 80 x 24 view as the game places them,
// are drawn whole: nothing is cut off by the window's edges.
TEST_F(GameScreens, TitleAndGameOverPicturesFitInsideTheWindow) {
  const float cell_width = 1024.0f / 80, cell_height = 768.0f / 24;
  for (const char *label : {"title", "you-win", "you-died"}) {
    SCOPED_TRACE(label);
    tq::Sprite *p_picture = tq::ResourceManager::getInstance().getSprite(label);
    ASSERT_NE(p_picture, nullptr);
    window()->clear();
    ASSERT_EQ(p_picture->draw(0, tq::Vector(40, 12), p_picture->getTransparency()), 0);
    testing_support::PixelArea drawn = testing_support::boundsOf(
        shot(), [](sf::Color pixel) { return pixel.r + pixel.g + pixel.b > 200; });
    EXPECT_GT(drawn.left, 0);
    EXPECT_GT(drawn.top, 0);
    EXPECT_LT(drawn.right, 1024);
    EXPECT_LT(drawn.bottom, 768);
    EXPECT_GE(drawn.right - drawn.left, (p_picture->getWidth() - 1) * cell_width);
    EXPECT_GE(drawn.bottom - drawn.top, (p_picture->getHeight() - 1) * cell_height);
  }
}

TEST(GameSounds, EveryEffectDecodesIsShortAndClearlyAudible) {
  for (const char *path : EFFECT_FILES) {
    SCOPED_TRACE(path);
    Decoded sound = decode(path);
    ASSERT_TRUE(sound.opened);
    EXPECT_GE(sound.sample_rate, 22050u);
    EXPECT_GT(sound.seconds(), 0.1);
    EXPECT_LE(sound.seconds(), 2.5);
    EXPECT_GT(peakOf(sound.samples), 0.5);
  }
}

TEST(GameSounds, NoTwoEffectsAreTheSame) {
  std::vector<std::vector<sf::Int16>> seen;
  for (const char *path : EFFECT_FILES) {
    SCOPED_TRACE(path);
    Decoded sound = decode(path);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), sound.samples), 0);
    seen.push_back(sound.samples);
  }
}

TEST(GameMusic, LastsAtLeastThirtySecondsAndIsAudibleThroughout) {
  Decoded music = decode(MUSIC_FILE);
  ASSERT_TRUE(music.opened);
  EXPECT_GE(music.seconds(), 30.0);
  // Every second of the track carries sound: no dead stretch in the loop.
  size_t per_second = static_cast<size_t>(music.sample_rate) * music.channels;
  for (size_t second = 0; second + 1 < static_cast<size_t>(music.seconds()); second++) {
    SCOPED_TRACE(second);
    EXPECT_GT(peakOf(music.samples, second * per_second, per_second), 0.1);
  }
}

TEST(GameMusic, StartsAndEndsInSilenceSoTheLoopDoesNotClick) {
  Decoded music = decode(MUSIC_FILE);
  ASSERT_TRUE(music.opened);
  ASSERT_FALSE(music.samples.empty());
  EXPECT_LE(std::abs(static_cast<int>(music.samples.front())), 32);
  EXPECT_LE(std::abs(static_cast<int>(music.samples.back())), 32);
  size_t five_milliseconds = static_cast<size_t>(music.sample_rate) * music.channels / 200;
  EXPECT_LT(peakOf(music.samples, music.samples.size() - five_milliseconds, five_milliseconds),
            0.01);
}
