/*
 * Loads a sound effect's samples into memory and binds a voice to them for play and stop; without
 * an audio device, loading only checks the file and play does nothing.
 */
#include "audio/Sound.h"

#include "audio/audioDevice.h"
#include "core/LogManager.h"

namespace tq {

Sound::Sound() : label("[Undefined]") {}

// The voice lets go of the samples before they are destroyed.
Sound::~Sound() {
  if (p_sound)
    p_sound->resetBuffer();
}

int Sound::loadSound(std::string filename) {
  if (!audioDeviceAvailable())
    return isReadableSoundFile(filename) ? 0 : -1;
  if (!p_sound_buffer)
    p_sound_buffer = std::make_unique<sf::SoundBuffer>();
  if (!p_sound_buffer->loadFromFile(filename))
    return -1;
  // The voice is made only after the samples load, so a failed first load leaves play and stop as
  // no-ops.
  if (!p_sound)
    p_sound = std::make_unique<sf::Sound>();
  p_sound->setBuffer(*p_sound_buffer);
  return 0;
}

void Sound::setLabel(std::string new_label) {
  label = new_label;
}

std::string Sound::getLabel() const {
  return label;
}

void Sound::play(bool loop) {
  LogManager::getInstance().writeLog(5, "Sound::play(): Playing sound.");
  if (!p_sound)
    return;
  p_sound->play();
  p_sound->setLoop(loop);
}

void Sound::stop() {
  if (p_sound)
    p_sound->stop();
}

} // namespace tq
