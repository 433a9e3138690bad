/*
 * Decides once per run whether an audio device exists by opening and closing the default OpenAL
 * device, logging line by line the driver output captured around each call; also checks whether a
 * file opens as sound.
 */
#include "audio/audioDevice.h"

#include "core/LogManager.h"
#include "core/platform.h"
#include "core/utility.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <alc.h>

#include <sstream>
#include <string>

namespace tq {

namespace {

// What the drivers printed while they tried, kept for whoever looks for the reason.
void logDriverOutput(const std::string &output) {
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line))
    LogManager::getInstance().writeLog(1, "audio driver: %s", printable(line).c_str());
}

bool probeDevice() {
  ALCdevice *p_device = nullptr;
  logDriverOutput(captureStandardError([&p_device] { p_device = alcOpenDevice(nullptr); }));
  if (!p_device) {
    LogManager::getInstance().writeLog("no audio device: sound off");
    return false;
  }
  logDriverOutput(captureStandardError([p_device] { alcCloseDevice(p_device); }));
  return true;
}

} // namespace

bool audioDeviceAvailable() {
  // Probed only on the first call; the answer then holds for the rest of the run, even if a device
  // appears later.
  static const bool available = probeDevice();
  return available;
}

bool isReadableSoundFile(const std::string &filename) {
  sf::InputSoundFile file;
  return file.openFromFile(filename);
}

} // namespace tq
