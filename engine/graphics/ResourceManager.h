#pragma once
// The store of the game's loaded resources for the whole run: sprites read from sprite files,
// sound effects and music tracks. Owns every sprite it loads and destroys them at shut-down;
// owns fixed tables of sound and music slots for its whole life; lookups hand out borrowed
// pointers.
#include <array>
#include <memory>
#include <set>
#include <string>

#include "core/Manager.h"
#include "audio/Music.h"
#include "audio/Sound.h"

namespace tq {

class Sprite;

// Most sprites the resource manager holds.
const int MAX_SPRITES = 1000;
// Most sound effects and music tracks the resource manager holds.
const int MAX_SOUNDS = 100;
const int MAX_MUSICS = 50;

class ResourceManager : public Manager {
public:
  static ResourceManager &getInstance();
  ~ResourceManager() override;

  int startUp() override;
  // Destroys every sprite, then stops every loaded sound and music track; pointers handed out
  // by getSprite are invalid afterwards.
  void shutDown() override;

  // Reads a sprite file and stores its sprite under the label. 0, or -1 with the reason logged
  // and nothing stored.
  int loadSprite(std::string filename, std::string label);
  // The first loaded sprite with exactly this label, or null.
  Sprite *getSprite(std::string label) const;
  int getSpriteCount() const { return sprite_count; }

  // Loads a sound file into the next free sound slot under the label (which may be empty).
  // 0, or -1 with the reason logged; a failed load leaves the slot free.
  int loadSound(std::string filename, std::string label);
  // The first loaded sound with exactly this label, or null.
  Sound *getSound(std::string label);
  // Opens a music file for streaming in the next free music slot under the label, which must
  // not be empty. 0, or -1 with the reason logged.
  int loadMusic(std::string filename, std::string label);
  // The first loaded music track with exactly this label, or null.
  Music *getMusic(std::string label);

  // How many loads failed since start-up, so that a game can stop when its data is missing.
  // A sprite label looked up in vain is reported once, however often it is asked for.
  int getFailedSpriteCount() const { return failed_sprite_count; }
  int getFailedSoundCount() const { return failed_sound_count; }
  int getFailedMusicCount() const { return failed_music_count; }

private:
  ResourceManager();
  int readSprite(const std::string &filename, const std::string &label);
  void storeSprite(std::unique_ptr<Sprite> p_new_sprite);
  // True the first time a sprite label is looked up in vain.
  bool isFirstMiss(const std::string &label) const;

  std::array<std::unique_ptr<Sprite>, MAX_SPRITES> p_sprite;
  int sprite_count;
  Sound sound[MAX_SOUNDS];
  int sound_count;
  Music music[MAX_MUSICS];
  int music_count;
  int failed_sprite_count;
  int failed_sound_count;
  int failed_music_count;
  mutable std::set<std::string> missing_sprites_reported;
};

} // namespace tq
