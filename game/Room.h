#pragma once
// One cell of the dungeon's 9 x 9 grid, empty or not. Only `cleared` changes during play;
// everything else about a room is rebuilt from this record each time the hero enters it.

// What a grid cell holds.
enum RoomKind : int {
  NO_ROOM = 0,
  PLAIN_ROOM = 1,
  TROPHY_ROOM = 2,
  START_ROOM = 3,
};

struct Room {
  // Its monsters have been defeated, so it is built again with open doors and no monsters.
  bool cleared = false;
  bool is_start = false;
  bool is_trophy = false;
  bool exists = false;
  // The obstacle in the middle: 1 or 2 blocks across, 0 to 2 down (0 means no obstacle).
  int block_columns = 1;
  int block_rows = 0;
  int x = 0;
  int y = 0;
  int kind = NO_ROOM;
};
