#pragma once
// A sound effect whose samples are held in memory, found again by its label.
// Owns its samples and the voice that plays them; the ResourceManager owns every Sound.
#include <string>

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>

namespace tq {

class Sound {
public:
  Sound();
  ~Sound();
  Sound(const Sound &) = delete;
  Sound &operator=(const Sound &) = delete;

  // 0 on success, -1 if the file cannot be read as sound.
  int loadSound(std::string filename);
  void setLabel(std::string new_label);
  std::string getLabel() const;
  void play(bool loop);
  void stop();

private:
  sf::Sound sound;
  sf::SoundBuffer sound_buffer;
  std::string label;
};

} // namespace tq
