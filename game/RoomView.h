#pragma once
// What the player sees in one frame: the hero, the health display, this room's monsters,
// pick-ups, trophy, swords and doors, each with its place and size on screen, and whether the
// title or an end picture is up. Borrows the objects it lists, for the current step only.
#include <string>
#include <vector>

#include "core/Box.h"
#include "core/Vector.h"

namespace tq {
class Object;
}

// One thing on screen: what it looks like (its picture's label, "-hurt" dropped), where it is and
// how large.
struct SeenObject {
  tq::Object *p_object = nullptr;
  int id = 0;
  std::string look;
  tq::Vector position;
  tq::Box box;
};

struct RoomView {
  // Reads the world as the screen shows it now.
  static RoomView look();

  tq::Object *p_hero = nullptr;
  tq::Vector hero_position;
  tq::Box hero_box;
  // The number on the "Health" display.
  int health = 0;
  std::vector<SeenObject> monsters;
  std::vector<SeenObject> hearts;
  std::vector<SeenObject> powerups;
  std::vector<SeenObject> trophies;
  bool sword_out = false;
  bool doors_closed = false;
  bool title_up = false;
  bool game_over = false;
  bool won = false;
};
