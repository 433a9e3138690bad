#pragma once
// A sound effect whose samples are held in memory, found again by its label.
// Owns its samples and the voice that plays them, made only when loaded on a machine with an
// audio device; the ResourceManager owns every Sound.
#include <memory>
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

  // 0 on success, -1 if the file cannot be read as sound. Without an audio device the file is
  // only checked, and the sound plays silently.
  int loadSound(std::string filename);
  void setLabel(std::string new_label);
  std::string getLabel() const;
  void play(bool loop);
  void stop();

private:
  std::unique_ptr<sf::SoundBuffer> p_sound_buffer;
  std::unique_ptr<sf::Sound> p_sound;
  std::string label;
};

} // namespace tq
