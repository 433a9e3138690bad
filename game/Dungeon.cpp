/*
 * Builds one Room record per grid cell from the generated layout, after the start and trophy cells
 * are placed, and frees them all on destruction, clearing the globals that point into the dungeon.
 */
#include "Dungeon.h"

#include "globals.h"
#include "random.h"

namespace {

Room *makeRoom(int x, int y, int kind) {
  Room *p_room = new Room();
  p_room->kind = kind;
  p_room->x = x;
  p_room->y = y;
  p_room->cleared = false;
  // Cells without a room still get a record, only marked as not existing.
  p_room->exists = kind != NO_ROOM;
  p_room->is_start = kind == START_ROOM;
  p_room->is_trophy = kind == TROPHY_ROOM;
  // Each room gets 1 or 2 block columns and 0 to 2 block rows from the random draws.
  p_room->block_columns = drawRandom() % 2 + 1;
  p_room->block_rows = drawRandom() % 3;
  return p_room;
}

} // namespace

Dungeon::Dungeon() {
  LayoutGrid grid = generateLayout();
  placeStartRoom(grid);
  placeTrophyRoom(grid);
  for (int x = 0; x < DUNGEON_SIZE; x++) {
    for (int y = 0; y < DUNGEON_SIZE; y++) {
      rooms[x][y] = makeRoom(x, y, grid[x][y]);
      if (rooms[x][y]->is_start) {
        current_room = rooms[x][y];
      }
    }
  }
}

Dungeon::~Dungeon() {
  for (auto &column : rooms) {
    for (Room *p_room : column) {
      // The global is cleared before its room is deleted so that it never dangles.
      if (current_room == p_room) {
        current_room = nullptr;
      }
      delete p_room;
    }
  }
  if (dungeon == this) {
    dungeon = nullptr;
  }
}

Room *Dungeon::getRoom(int x, int y) const {
  if (x < 0 || x >= DUNGEON_SIZE || y < 0 || y >= DUNGEON_SIZE) {
    return nullptr;
  }
  return rooms[x][y];
}
