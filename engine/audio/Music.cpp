#include "audio/Music.h"

#include "core/LogManager.h"

namespace tq {

Music::Music() : label("[Undefined]") {}

int Music::loadMusic(std::string filename) {
  return music.openFromFile(filename) ? 0 : -1;
}

void Music::setLabel(std::string new_label) {
  label = new_label;
}

std::string Music::getLabel() const {
  return label;
}

void Music::play(bool loop) {
  LogManager::getInstance().writeLog(5, "Music::play(): Playing music.");
  music.play();
  music.setLoop(loop);
}

void Music::stop() {
  LogManager::getInstance().writeLog(5, "Music::stop(): Stopping music.");
  music.stop();
}

} // namespace tq
