/*
 * Loads a music track into a stream made on the first load attempt with an audio device, then
 * plays or stops it; without a device, loading only checks the file and playing does nothing.
 */
#include "audio/Music.h"

#include "audio/audioDevice.h"
#include "core/LogManager.h"

namespace tq {

Music::Music() : label("[Undefined]") {}

int Music::loadMusic(std::string filename) {
  if (!audioDeviceAvailable())
    return isReadableSoundFile(filename) ? 0 : -1;
  // Reuses the existing stream, so a later load reopens it on the new file.
  if (!p_music)
    p_music = std::make_unique<sf::Music>();
  return p_music->openFromFile(filename) ? 0 : -1;
}

void Music::setLabel(std::string new_label) {
  label = new_label;
}

std::string Music::getLabel() const {
  return label;
}

void Music::play(bool loop) {
  LogManager::getInstance().writeLog(5, "Music::play(): Playing music.");
  if (!p_music)
    return;
  p_music->play();
  p_music->setLoop(loop);
}

void Music::stop() {
  LogManager::getInstance().writeLog(5, "Music::stop(): Stopping music.");
  if (p_music)
    p_music->stop();
}

} // namespace tq
