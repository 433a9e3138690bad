#pragma once
// This game's rooms: one Room record for every cell of the 9 x 9 grid, generated once when the game
// starts. Owns the records; the game global `current_room` points to one of them.
#include "Room.h"
#include "layout.h"

class Dungeon {
public:
  // Generates the layout and the rooms, and sets `current_room` to the start room.
  Dungeon();
  ~Dungeon();
  Dungeon(const Dungeon &) = delete;
  Dungeon &operator=(const Dungeon &) = delete;

  // The room of cell (x, y), or null for a cell outside the grid.
  Room *getRoom(int x, int y) const;

private:
  Room *rooms[DUNGEON_SIZE][DUNGEON_SIZE];
};
