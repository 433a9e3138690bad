#pragma once
// Audio in tests: hearing what the engine played, making sound files, quieting SFML's errors.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include <SFML/System/Err.hpp>

#include "TestSupport.h"

namespace testing_support {

// Sends the process's audio output into a WAV file through OpenAL Soft's wave-file driver and
// reads the samples back. OpenAL chooses its driver once per process: construct the capture
// before anything touches audio.
class AudioCapture {
public:
  explicit AudioCapture(const std::string &folder)
      : wav_path(folder + "/captured.wav"), conf_path(folder + "/alsoft.conf") {
    writeFile(conf_path, "[general]\ndrivers=wave\nsample-type=int16\nchannels=stereo\n"
                         "frequency=44100\ndither=false\n[wave]\nfile=" +
                             wav_path + "\n");
    setenv("ALSOFT_CONF", conf_path.c_str(), 1);
    // The null driver chosen for the other tests would override the configuration file.
    unsetenv("ALSOFT_DRIVERS");
  }

  const std::string &path() const { return wav_path; }

  // Bytes of sample data written so far; the driver writes while it plays.
  size_t sampleBytes() const { return sampleData().size(); }

  // The largest absolute 16-bit sample from byte `from` of the sample data on.
  int peak(size_t from = 0) const {
    const std::string data = sampleData();
    int largest = 0;
    for (size_t i = from & ~size_t(1); i + 1 < data.size(); i += 2) {
      const auto low = static_cast<uint8_t>(data[i]);
      const auto high = static_cast<uint8_t>(data[i + 1]);
      const int sample = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
      largest = std::max(largest, std::abs(sample));
    }
    return largest;
  }

private:
  // Everything after the "data" chunk header; its size field is only final once the device
  // closes, so the rest of the file is taken instead.
  std::string sampleData() const {
    const std::string file = readFile(wav_path);
    const size_t data_tag = file.find("data", 12);
    if (data_tag == std::string::npos)
      return "";
    return file.substr(data_tag + 8);
  }

  std::string wav_path;
  std::string conf_path;
};

// A 16-bit mono PCM WAV file holding a sine tone.
inline void writeToneWav(const std::string &path, float seconds, int amplitude) {
  const int rate = 44100;
  const auto frames = static_cast<uint32_t>(seconds * rate);
  std::string wav;
  auto put32 = [&wav](uint32_t v) {
    for (int i = 0; i < 4; i++)
      wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto put16 = [&wav](uint16_t v) {
    wav.push_back(static_cast<char>(v & 0xff));
    wav.push_back(static_cast<char>(v >> 8));
  };
  wav += "RIFF";
  put32(36 + frames * 2);
  wav += "WAVEfmt ";
  put32(16);
  put16(1);
  put16(1);
  put32(rate);
  put32(rate * 2);
  put16(2);
  put16(16);
  wav += "data";
  put32(frames * 2);
  for (uint32_t i = 0; i < frames; i++) {
    const double phase = 2 * 3.14159265358979 * 440.0 * i / rate;
    put16(static_cast<uint16_t>(static_cast<int16_t>(amplitude * std::sin(phase))));
  }
  writeFile(path, wav);
}

// Collects what SFML writes to its error stream while it lives, instead of standard error.
class SfmlErrorCapture {
public:
  SfmlErrorCapture() : previous(sf::err().rdbuf(captured.rdbuf())) {}
  ~SfmlErrorCapture() { sf::err().rdbuf(previous); }
  SfmlErrorCapture(const SfmlErrorCapture &) = delete;
  SfmlErrorCapture &operator=(const SfmlErrorCapture &) = delete;
  std::string text() const { return captured.str(); }

private:
  std::ostringstream captured;
  std::streambuf *previous;
};

} // namespace testing_support
