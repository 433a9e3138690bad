#pragma once
// Building the room the hero is in. Only one room exists in the world at a time: entering a room
// clears the world and builds it anew from its Room record.
#include "world/Vector.h"

// Clears the world of everything but the hero and the view objects, then builds `current_room`:
// the obstacle or the trophy, monsters unless it is cleared, the four walls with their doors, the
// hero at the side it came in through, and open doors if the room is cleared.
void populateRoom();

// Lays wall pieces from `start`, stepping along `step` by each piece's own extent, up to the world
// boundary. Pieces in the middle of the wall are doors when the grid has a room in the direction
// (dx, dy) behind the wall.
void buildWall(tq::Vector start, tq::Vector step, int dx, int dy);

// Places `count` random monsters evenly on an ellipse around the centre of the room, with the
// horizontal half-axis `radius` and the vertical one half of it.
void spawnMonsters(int count, float radius);
