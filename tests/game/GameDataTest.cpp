// The game's data files as the game meets them: every sound effect and the music decode through
// SFML, can be heard, and the music is long enough and loops from silence to silence.
#include <SFML/Audio/InputSoundFile.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char *const EFFECT_FILES[] = {"sounds/enemy-death-1-snd.wav", "sounds/explosion-snd.wav",
                                    "sounds/player-damage-snd.wav", "sounds/player-death-snd.wav",
                                    "sounds/powerup-snd.wav",       "sounds/spacey-snd.wav",
                                    "sounds/victory-snd.wav",       "sounds/health-snd.wav"};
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

} // namespace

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
