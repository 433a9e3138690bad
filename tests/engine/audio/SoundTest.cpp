// Sounds and music played through OpenAL Soft's wave-file driver and heard in the file.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AudioTestSupport.h"
#include "core/LogManager.h"
#include "audio/Music.h"
#include "graphics/ResourceManager.h"
#include "audio/Sound.h"

using namespace tq;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using testing_support::AudioCapture;
using testing_support::readFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::writeToneWav;

namespace {

void waitMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A played tone reaches the output at well above the noise floor of a silent mix.
const int AUDIBLE = 1000;

class SoundOutput : public ::testing::Test {
protected:
  TempDir temp;
  AudioCapture capture{temp.path()};
  std::string tone = temp.file("tone.wav");
  void SetUp() override { writeToneWav(tone, 0.3f, 12000); }
};

TEST_F(SoundOutput, PlayedSoundIsHeard) {
  {
    Sound sound;
    ASSERT_EQ(sound.loadSound(tone), 0);
    sound.play(false);
    waitMs(400);
  }
  // With the last sound gone the device closes and the file is complete.
  EXPECT_GT(capture.sampleBytes(), 0u);
  EXPECT_GT(capture.peak(), AUDIBLE);
}

// A sound that was never loaded has no voice and does not even open the device.
TEST_F(SoundOutput, SoundNeverLoadedPlaysNothing) {
  {
    Sound sound;
    sound.play(false);
    waitMs(300);
  }
  EXPECT_EQ(capture.peak(), 0);
}

TEST_F(SoundOutput, StoppedLoopingSoundFallsSilent) {
  Sound sound;
  ASSERT_EQ(sound.loadSound(tone), 0);
  sound.play(true);
  // Past the tone's own length: only looping keeps it going.
  waitMs(600);
  const size_t before_stop = capture.sampleBytes();
  EXPECT_GT(capture.peak(before_stop - 4096), AUDIBLE);
  sound.stop();
  waitMs(200);
  const size_t after_stop = capture.sampleBytes();
  waitMs(300);
  EXPECT_GT(capture.sampleBytes(), after_stop);
  EXPECT_EQ(capture.peak(after_stop), 0);
}

TEST_F(SoundOutput, MusicStreamsFromItsFileAndStops) {
  Music music;
  ASSERT_EQ(music.loadMusic(tone), 0);
  music.play(true);
  waitMs(600);
  EXPECT_GT(capture.peak(), AUDIBLE);
  music.stop();
  waitMs(200);
  const size_t after_stop = capture.sampleBytes();
  waitMs(300);
  EXPECT_EQ(capture.peak(after_stop), 0);
}

TEST_F(SoundOutput, ResourceShutDownSilencesEverySoundAndTrack) {
  ScopedEnv log_file("TARQUEL_LOG", temp.file("audio.log"));
  ASSERT_EQ(LogManager::getInstance().startUp(), 0);
  ResourceManager &resources = ResourceManager::getInstance();
  ASSERT_EQ(resources.startUp(), 0);
  ASSERT_EQ(resources.loadSound(tone, "hum"), 0);
  ASSERT_EQ(resources.loadMusic(tone, "theme"), 0);
  resources.getSound("hum")->play(true);
  resources.getMusic("theme")->play(true);
  waitMs(600);
  EXPECT_GT(capture.peak(capture.sampleBytes() - 4096), AUDIBLE);

  LogManager::getInstance().setLogLevel(5);
  resources.shutDown();
  waitMs(200);
  const size_t after_stop = capture.sampleBytes();
  waitMs(300);
  EXPECT_GT(capture.sampleBytes(), after_stop);
  EXPECT_EQ(capture.peak(after_stop), 0);
  LogManager::getInstance().shutDown();
  EXPECT_NE(readFile(temp.file("audio.log")).find("Music::stop(): Stopping music."),
            std::string::npos);
}

// No OpenAL driver can open a device here, as on a machine without sound hardware: the engine
// notices once, says so in one log line, and everything loads and plays silently without a word
// on the terminal.
TEST(SoundWithoutDevice, EngineLoadsAndPlaysSilentlyAndQuietly) {
  ScopedEnv no_device("ALSOFT_DRIVERS", "no-such-driver");
  TempDir temp;
  ScopedEnv log_file("TARQUEL_LOG", temp.file("audio.log"));
  const std::string tone = temp.file("tone.wav");
  writeToneWav(tone, 0.1f, 8000);
  testing_support::writeFile(temp.file("not-sound.wav"), "just text");
  CaptureStderr();
  ASSERT_EQ(LogManager::getInstance().startUp(), 0);
  ResourceManager &resources = ResourceManager::getInstance();
  ASSERT_EQ(resources.startUp(), 0);

  EXPECT_EQ(resources.loadSound(tone, "hit"), 0);
  EXPECT_EQ(resources.loadMusic(tone, "theme"), 0);
  EXPECT_EQ(resources.loadSound(temp.file("not-sound.wav"), "noise"), -1);
  EXPECT_EQ(resources.loadMusic(temp.file("missing.wav"), "nothing"), -1);
  resources.getSound("hit")->play(false);
  resources.getMusic("theme")->play(true);
  waitMs(100);
  resources.getSound("hit")->stop();
  resources.shutDown();
  LogManager::getInstance().shutDown();
  EXPECT_EQ(GetCapturedStderr(), "");

  const std::string log = readFile(temp.file("audio.log"));
  const std::string notice = "no audio device: sound off\n";
  ASSERT_NE(log.find(notice), std::string::npos) << log;
  EXPECT_EQ(log.find(notice, log.find(notice) + 1), std::string::npos) << log;
  // SFML's own complaint about the file that is no sound went to the log as well.
  EXPECT_NE(log.find("not-sound.wav"), std::string::npos) << log;
}

TEST(Sound, UnreadableFileFailsAndLabelStartsUndefined) {
  TempDir temp;
  testing_support::SfmlErrorCapture sfml_errors;
  testing_support::writeFile(temp.file("not-sound.wav"), "just text");
  Sound sound;
  Music music;
  EXPECT_EQ(sound.getLabel(), "[Undefined]");
  EXPECT_EQ(music.getLabel(), "[Undefined]");
  EXPECT_EQ(sound.loadSound(temp.file("missing.wav")), -1);
  EXPECT_EQ(sound.loadSound(temp.file("not-sound.wav")), -1);
  EXPECT_EQ(music.loadMusic(temp.file("missing.ogg")), -1);
  sound.setLabel("hit");
  music.setLabel("theme");
  EXPECT_EQ(sound.getLabel(), "hit");
  EXPECT_EQ(music.getLabel(), "theme");
  EXPECT_NE(sfml_errors.text().find("not-sound.wav"), std::string::npos);
}

} // namespace
