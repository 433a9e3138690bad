/*
 * Builds the dungeon's floor plan in three calls made in order: generateLayout carves rooms by a
 * random walk, placeStartRoom marks one of them as the start, and placeTrophyRoom, which looks for
 * that start cell, marks the plain room farthest from it. Every choice comes from drawRandom, so a
 * fixed source gives the same plan, and the walker's draws go to the log.
 */
#include "layout.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "core/LogManager.h"
#include "Room.h"
#include "random.h"

namespace {

struct Direction {
  int dx;
  int dy;
};

const Direction DOWN{0, 1};
const Direction LEFT{-1, 0};
const Direction UP{0, -1};
const Direction RIGHT{1, 0};

bool isInside(int x, int y) {
  return x >= 0 && x < DUNGEON_SIZE && y >= 0 && y < DUNGEON_SIZE;
}

// True when the neighbour that way is on the grid and still empty, so each step lands on a new
// cell and spends one room of the budget.
bool isOpen(const LayoutGrid &grid, int x, int y, Direction direction) {
  int nx = x + direction.dx;
  int ny = y + direction.dy;
  return isInside(nx, ny) && grid[nx][ny] == NO_ROOM;
}

// Reduces a draw to 0..choices-1 by remainder and logs it, so the log shows each turn the walker
// took.
int drawLogged(int choices) {
  int r = drawRandom() % choices;
  tq::LogManager::getInstance().writeLog("The RNG Gave us %d", r);
  return r;
}

// Picks the walker's next direction among `open`, which lists the open directions in the order
// down, left, right, up. Each count of open directions has its own way of choosing.
Direction chooseDirection(const std::vector<Direction> &open, bool down_open, bool left_open,
                          bool right_open) {
  tq::LogManager &log_manager = tq::LogManager::getInstance();
  switch (open.size()) {
  case 1:
    log_manager.writeLog("We had 1 open room.");
    return open[0];
  case 2:
    log_manager.writeLog("We had 2 open rooms.");
    return open[drawLogged(2)];
  // With three open and down among them, exactly one of left, right and up is closed, and up takes
  // its place: r 0 gives down, r 1 left or up, r 2 right or up; if up is the closed one, r 1 and 2
  // give left and right.
  case 3: {
    int r = drawLogged(3);
    if (down_open) {
      if (r == 0) {
        return DOWN;
      }
      if (r == 1) {
        return left_open ? LEFT : UP;
      }
      return right_open ? RIGHT : UP;
    }
    const Direction choices[] = {LEFT, UP, RIGHT};
    return choices[r];
  }
  default: {
    const Direction choices[] = {DOWN, LEFT, UP, RIGHT};
    return choices[drawLogged(4)];
  }
  }
}

} // namespace

// The centre counts as the first room, so 29 steps remain; the open list is built in the order
// down, left, right, up, which chooseDirection relies on.
LayoutGrid generateLayout() {
  LayoutGrid grid{};
  int x = DUNGEON_CENTRE;
  int y = DUNGEON_CENTRE;
  grid[x][y] = PLAIN_ROOM;
  int budget = DUNGEON_ROOMS - 1;
  while (budget > 0) {
    bool down_open = isOpen(grid, x, y, DOWN);
    bool left_open = isOpen(grid, x, y, LEFT);
    bool right_open = isOpen(grid, x, y, RIGHT);
    bool up_open = isOpen(grid, x, y, UP);
    std::vector<Direction> open;
    for (auto [is_open, direction] : {std::pair{down_open, DOWN}, std::pair{left_open, LEFT},
                                      std::pair{right_open, RIGHT}, std::pair{up_open, UP}}) {
      if (is_open) {
        open.push_back(direction);
      }
    }
    if (open.empty()) {
      // Jumping to a boxed-in centre would repeat forever, so the walk ends there with fewer than
      // DUNGEON_ROOMS rooms.
      if (x == DUNGEON_CENTRE && y == DUNGEON_CENTRE) {
        break;
      }
      // A dead end: carry on from the centre, which costs nothing.
      x = DUNGEON_CENTRE;
      y = DUNGEON_CENTRE;
      continue;
    }
    Direction direction = chooseDirection(open, down_open, left_open, right_open);
    x += direction.dx;
    y += direction.dy;
    grid[x][y] = PLAIN_ROOM;
    budget--;
  }
  return grid;
}

// Draws an index below the count of plain rooms and walks the cells in the same order to convert
// the matching one: with 30 rooms and a draw of 65, 65 % 30 = 5 picks the sixth room met.
void placeStartRoom(LayoutGrid &grid) {
  int count = 0;
  for (const auto &column : grid) {
    for (int cell : column) {
      count += cell == PLAIN_ROOM ? 1 : 0;
    }
  }
  int chosen = drawRandom() % count;
  for (auto &column : grid) {
    for (int &cell : column) {
      if (cell == PLAIN_ROOM && chosen-- == 0) {
        cell = START_ROOM;
        return;
      }
    }
  }
}

// With no START_ROOM on the grid the distances are measured from (0, 0). If no plain room remains,
// best_distance stays -1 and the grid is left unchanged.
void placeTrophyRoom(LayoutGrid &grid) {
  int start_x = 0;
  int start_y = 0;
  for (int x = 0; x < DUNGEON_SIZE; x++) {
    for (int y = 0; y < DUNGEON_SIZE; y++) {
      if (grid[x][y] == START_ROOM) {
        start_x = x;
        start_y = y;
      }
    }
  }
  int best_distance = -1;
  int best_x = -1;
  int best_y = -1;
  for (int x = 0; x < DUNGEON_SIZE; x++) {
    for (int y = 0; y < DUNGEON_SIZE; y++) {
      int distance = std::abs(x - start_x) + std::abs(y - start_y);
      if (grid[x][y] == PLAIN_ROOM && distance > best_distance) {
        best_distance = distance;
        best_x = x;
        best_y = y;
      }
    }
  }
  if (best_distance >= 0) {
    grid[best_x][best_y] = TROPHY_ROOM;
  }
}
