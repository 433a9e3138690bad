#pragma once
// The store of the game's loaded resources for the whole run: sprites read from sprite files.
// Owns every sprite it loads and destroys them at shut-down; lookups hand out borrowed pointers.
#include <array>
#include <memory>
#include <string>

#include "Manager.h"

namespace tq {

class Sprite;

// Most sprites the resource manager holds.
const int MAX_SPRITES = 1000;

class ResourceManager : public Manager {
public:
  static ResourceManager &getInstance();
  ~ResourceManager() override;

  int startUp() override;
  // Destroys every sprite; pointers handed out by getSprite are invalid afterwards.
  void shutDown() override;

  // Reads a sprite file and stores its sprite under the label. 0, or -1 with the reason logged
  // and nothing stored.
  int loadSprite(std::string filename, std::string label);
  // The first loaded sprite with exactly this label, or null.
  Sprite *getSprite(std::string label) const;
  int getSpriteCount() const { return sprite_count; }

private:
  ResourceManager();
  int readSprite(const std::string &filename, const std::string &label);
  void storeSprite(std::unique_ptr<Sprite> p_new_sprite);

  std::array<std::unique_ptr<Sprite>, MAX_SPRITES> p_sprite;
  int sprite_count;
};

} // namespace tq
