#pragma once
// Building the room the hero is in. Only one room exists in the world at a time: entering a room
// clears the world and builds it anew from its Room record.
#include "core/Box.h"
#include "core/Vector.h"

// Every room spans ROOM_WIDTH x ROOM_HEIGHT cells from (0, 0), with its walls standing on all four
// edges. Every position in a room (its centre, the doorways, the hero's entry points, the monster
// ring, the obstacle) is measured from these extents.
const float ROOM_WIDTH = 96;
const float ROOM_HEIGHT = 40;

// The world boundary for the rooms: one cell wider and taller than a room, so that it holds the
// cells of the right and bottom walls themselves, and the view, which stays inside the boundary,
// can show them. The hero leaves a room by walking out of this boundary.
tq::Box roomBoundary();

// Clears the world of everything but the hero and the view objects, then builds `current_room`:
// the obstacle or the trophy, monsters unless it is cleared, the four walls with their doors, the
// hero at the side it came in through, and open doors if the room is cleared.
void populateRoom();

// Lays wall pieces from `start`, stepping along `step` by each piece's own extent, up to the far
// edge of the room. Pieces in the middle of the wall are doors when the grid has a room in the
// direction (dx, dy) behind the wall.
void buildWall(tq::Vector start, tq::Vector step, int dx, int dy);

// Places `count` random monsters evenly on an ellipse around the centre of the room, with the
// horizontal half-axis `radius` and the vertical one half of it.
void spawnMonsters(int count, float radius);
