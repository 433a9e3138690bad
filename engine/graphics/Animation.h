#pragma once
// An object's playback of a sprite: which frame shows and how many draws it has shown.
// Borrows the sprite, which belongs to the resource manager.
#include <string>

#include "core/Box.h"
#include "core/Vector.h"

namespace tq {

class Sprite;

class Animation {
public:
  Animation();
  virtual ~Animation() = default;

  // Starts the sprite from its first frame; the slowdown count carries on. Null is accepted.
  void setSprite(Sprite *p_new_sprite);
  Sprite *getSprite() const { return p_sprite; }
  void setName(std::string new_name);
  std::string getName() const { return name; }
  void setIndex(int new_index);
  int getIndex() const { return index; }
  // -1 freezes the animation on its current frame; any other value lets it run again.
  void setSlowdownCount(int new_slowdown_count);
  int getSlowdownCount() const { return slowdown_count; }
  bool isModified() const { return modified; }

  // Draws the current frame centred on the world position, then advances once the sprite's
  // slowdown has run out. Returns the drawing's result.
  int draw(Vector position);
  // The collision box of the sprite, centred on the owner's position like the drawn frame.
  Box getBox() const;

  // The animation's keys when attr is "ALL", empty with the animation modified, or names
  // "ANIMATION,"; otherwise an empty string.
  virtual std::string serialize(std::string attr);
  // Takes the animation's keys from a key:value list; absent keys leave their fields alone.
  virtual int deserialize(std::string str);
  // The same, from the list match last parsed: an object reading its own text hands the
  // animation its keys without a second parse.
  int readKeys();

private:
  Sprite *p_sprite;
  int index;
  int slowdown_count;
  std::string name;
  bool modified;
};

} // namespace tq
