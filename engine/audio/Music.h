#pragma once
// A music track streamed from its file while it plays, found again by its label.
// Owns the open stream, made only when loaded on a machine with an audio device; the
// ResourceManager owns every Music.
#include <memory>
#include <string>

#include <SFML/Audio/Music.hpp>

namespace tq {

class Music {
public:
  Music();
  Music(const Music &) = delete;
  Music &operator=(const Music &) = delete;

  // 0 on success, -1 if the file cannot be opened as sound. Without an audio device the file is
  // only checked, and the track plays silently.
  int loadMusic(std::string filename);
  void setLabel(std::string new_label);
  std::string getLabel() const;
  void play(bool loop);
  void stop();

private:
  std::unique_ptr<sf::Music> p_music;
  std::string label;
};

} // namespace tq
