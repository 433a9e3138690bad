#include "audio/Sound.h"

#include "core/LogManager.h"

namespace tq {

Sound::Sound() : label("[Undefined]") {}

// The voice lets go of the samples before they are destroyed.
Sound::~Sound() {
  sound.resetBuffer();
}

int Sound::loadSound(std::string filename) {
  if (!sound_buffer.loadFromFile(filename))
    return -1;
  sound.setBuffer(sound_buffer);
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
  sound.play();
  sound.setLoop(loop);
}

void Sound::stop() {
  sound.stop();
}

} // namespace tq
