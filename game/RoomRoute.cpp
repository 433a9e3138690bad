/*
 * One step of a shortest route is worked out by filling the grid outward from every trophy room.
 * The fill labels each reachable room with its room count to a trophy, and the starting room then
 * picks a neighbour labelled one lower.
 */
#include "RoomRoute.h"

#include <array>
#include <deque>

#include "Dungeon.h"
#include "Room.h"
#include "layout.h"

namespace {

// Index i moves by (DX[i], DY[i]); this order decides which of several equally short ways is
// taken.
const int DX[] = {1, -1, 0, 0};
const int DY[] = {0, 0, 1, -1};

// A null cell and a cell without a room are treated alike, as no way through.
bool holdsRoom(const Dungeon &dungeon, int x, int y) {
  const Room *p_room = dungeon.getRoom(x, y);
  return p_room && p_room->exists;
}

} // namespace

// A breadth-first search back from the trophy room: each room learns its distance to it, and the
// way on is the neighbour one step nearer.
tq::Vector nextRoomTowardsTrophy(const Dungeon &dungeon, const Room &from) {
  // -1 marks rooms not reached; rooms with no path to a trophy keep it, and so does every room
  // when no trophy exists.
  const int unknown = -1;
  std::array<std::array<int, DUNGEON_SIZE>, DUNGEON_SIZE> distance;
  for (auto &column : distance) {
    column.fill(unknown);
  }
  std::deque<const Room *> queue;
  for (int x = 0; x < DUNGEON_SIZE; x++) {
    for (int y = 0; y < DUNGEON_SIZE; y++) {
      if (dungeon.getRoom(x, y)->is_trophy) {
        distance[x][y] = 0;
        queue.push_back(dungeon.getRoom(x, y));
      }
    }
  }
  for (; !queue.empty(); queue.pop_front()) {
    const Room *p_room = queue.front();
    for (int i = 0; i < 4; i++) {
      int x = p_room->x + DX[i];
      int y = p_room->y + DY[i];
      if (holdsRoom(dungeon, x, y) && distance[x][y] == unknown) {
        // Each room is set once, when first reached, and the queue holds rooms in order of
        // distance, so this is its fewest steps: a trophy room's neighbour gets 1, and that room's
        // neighbour 2.
        distance[x][y] = distance[p_room->x][p_room->y] + 1;
        queue.push_back(dungeon.getRoom(x, y));
      }
    }
  }
  int here = distance[from.x][from.y];
  // here > 0 skips the trophy room (0) and unreached rooms (-1), which fall through to (0, 0); a
  // room at 3 takes the first neighbour at 2.
  for (int i = 0; i < 4 && here > 0; i++) {
    int x = from.x + DX[i];
    int y = from.y + DY[i];
    if (holdsRoom(dungeon, x, y) && distance[x][y] == here - 1) {
      return tq::Vector(static_cast<float>(DX[i]), static_cast<float>(DY[i]));
    }
  }
  return tq::Vector(0, 0);
}
