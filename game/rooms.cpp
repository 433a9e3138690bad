/*
 * Rebuilds the world for current_room each time the hero enters it: everything but the hero and
 * the views is cleared, then the trophy or block obstacle, the monsters, the four walls and the
 * hero's entry point are laid. Doors stand only in walls whose neighbouring grid cell holds an
 * existing room, read through the shared dungeon and current_room globals.
 */
#include "rooms.h"

#include <cmath>

#include "Block.h"
#include "Cyclops.h"
#include "Demon.h"
#include "Door.h"
#include "Dungeon.h"
#include "EventUnlock.h"
#include "Harpy.h"
#include "Hero.h"
#include "Room.h"
#include "Trophy.h"
#include "core/Box.h"
#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "globals.h"
#include "random.h"
#include "world/WorldManager.h"

namespace {

const float MONSTER_RING_RADIUS = 15;
// Door openings span this far either side of the middle of a wall.
const float DOOR_HALF_WIDTH = 16;
const float DOOR_HALF_HEIGHT = 8;
// How far from the wall it came through the hero enters a room.
const float ENTRY_MARGIN_X = 8;
const float ENTRY_MARGIN_Y = 4;

tq::Vector roomCentre() {
  // (48, 20) for the 96 x 40 room.
  return tq::Vector(ROOM_WIDTH * 0.5f, ROOM_HEIGHT * 0.5f);
}

// Only one room exists at a time: everything but the hero and the on-screen displays goes.
void clearWorld() {
  tq::WorldManager &world_manager = tq::WorldManager::getInstance();
  // The iteration runs over this local list, so marking objects for deletion inside the loop does
  // not disturb it.
  tq::ObjectList objects = world_manager.getAllObjects(false);
  for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    tq::Object *p_o = it.currentObject();
    if (p_o->getType() != "Hero" && p_o->getType() != "ViewObject") {
      world_manager.markForDelete(p_o);
    }
  }
}

// A cluster of block_columns x block_rows blocks centred on the middle of the room.
void buildObstacle(const Room &room, tq::Vector centre) {
  for (int i = 0; i < room.block_columns; i++) {
    for (int j = 0; j < room.block_rows; j++) {
      Block *p_block = new Block();
      tq::Box box = p_block->getBox();
      // Offsets in whole block sizes centre the cluster: with 3 columns i = 0, 1, 2 gives fx = -1,
      // 0, 1; with 2 columns fx = -0.5 and 0.5.
      float fx = (i - room.block_columns * 0.5f) + 0.5f;
      float fy = (j - room.block_rows * 0.5f) + 0.5f;
      p_block->setPosition(centre + tq::Vector(box.getHorizontal() * fx, box.getVertical() * fy));
    }
  }
}

// The hero comes in on the side opposite the one it left through, in the middle of that side.
void placeHero(tq::Vector centre) {
  // Leaving through the right wall, exit (1, 0) gives x = 48 - (48 - 8) = 8, next to the left
  // wall, with y kept at 20.
  tq::Vector exit = hero->getExitDirection();
  hero->setPosition(tq::Vector(centre.getX() - exit.getX() * (centre.getX() - ENTRY_MARGIN_X),
                               centre.getY() - exit.getY() * (centre.getY() - ENTRY_MARGIN_Y)));
}

bool hasRoomBehind(int dx, int dy) {
  if (!dungeon || !current_room) {
    return false;
  }
  // A null or non-existent neighbour, or no dungeon yet, leaves that wall solid.
  Room *p_neighbour = dungeon->getRoom(current_room->x + dx, current_room->y + dy);
  return p_neighbour && p_neighbour->exists;
}

tq::Object *newMonster(int kind) {
  switch (kind) {
  case 0:
    return new Demon();
  case 1:
    return new Cyclops();
  default:
    return new Harpy();
  }
}

} // namespace

tq::Box roomBoundary() {
  return tq::Box(tq::Vector(0, 0), ROOM_WIDTH + 1, ROOM_HEIGHT + 1);
}

void populateRoom() {
  clearWorld();
  if (!current_room) {
    return;
  }
  const Room &room = *current_room;
  tq::Vector centre = roomCentre();
  if (room.is_trophy) {
    (new Trophy())->setPosition(centre);
  } else {
    buildObstacle(room, centre);
  }
  if (!room.cleared) {
    // Between 2 and 7 monsters.
    spawnMonsters(drawRandom() % 6 + 2, MONSTER_RING_RADIUS);
  }
  // Top, bottom, left and right walls; (dx, dy) names the grid neighbour behind each, with y
  // growing downward as in the layout, so the top wall looks at dy -1.
  buildWall(tq::Vector(0, 0), tq::Vector(1, 0), 0, -1);
  buildWall(tq::Vector(0, ROOM_HEIGHT), tq::Vector(1, 0), 0, 1);
  buildWall(tq::Vector(0, 0), tq::Vector(0, 1), -1, 0);
  buildWall(tq::Vector(ROOM_WIDTH, 0), tq::Vector(0, 1), 1, 0);
  if (hero) {
    placeHero(centre);
  }
  // Sent after the walls are built, so any door that handles the unlock already exists.
  if (room.cleared) {
    EventUnlock unlock;
    tq::WorldManager::getInstance().onEvent(&unlock);
  }
}

void buildWall(tq::Vector start, tq::Vector step, int dx, int dy) {
  const float w = ROOM_WIDTH;
  const float h = ROOM_HEIGHT;
  // For the 96 x 40 room the door span is x strictly between 32 and 64, or y strictly between 12
  // and 28.
  int x_lo = static_cast<int>(w * 0.5f - DOOR_HALF_WIDTH);
  int x_hi = static_cast<int>(w * 0.5f + DOOR_HALF_WIDTH);
  int y_lo = static_cast<int>(h * 0.5f - DOOR_HALF_HEIGHT);
  int y_hi = static_cast<int>(h * 0.5f + DOOR_HALF_HEIGHT);
  bool room_behind = hasRoomBehind(dx, dy);
  tq::Vector pos = start;
  while (pos.getX() <= w && pos.getY() <= h) {
    // On a horizontal wall y is 0 or 40, outside 12..28, so only the x test can hold; on a
    // vertical wall x is 0 or 96, outside 32..64, so only the y test can.
    bool in_door_span =
        (x_lo < pos.getX() && pos.getX() < x_hi) || (y_lo < pos.getY() && pos.getY() < y_hi);
    tq::Object *p_piece = nullptr;
    if (room_behind && in_door_span) {
      p_piece = new Door();
    } else {
      p_piece = new Block();
    }
    p_piece->setPosition(pos);
    tq::Box box = p_piece->getBox();
    // Each piece advances by its own box extent, so pieces of different sizes still meet end to
    // end.
    pos += tq::Vector(box.getHorizontal() * step.getX(), box.getVertical() * step.getY());
  }
}

void spawnMonsters(int count, float radius) {
  if (count < 1) {
    return;
  }
  // 2π over count spaces them evenly: with 4 and radius 15 the offsets are (15, 0), (0, 7.5),
  // (-15, 0) and (0, -7.5).
  double step = 6.2831853 / count;
  tq::Vector centre = roomCentre();
  for (int i = 0; i < count; i++) {
    float angle = static_cast<float>(i * step);
    tq::Vector offset(std::cos(angle) * radius, std::sin(angle) * 0.5f * radius);
    tq::Object *p_monster = newMonster(drawRandom() % 3);
    p_monster->setPosition(centre + offset);
  }
}
