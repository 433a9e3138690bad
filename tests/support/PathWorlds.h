#pragma once
// Seeded layouts of one-cell walls for path searches: mazes of one-cell corridors, and rooms
// joined by doorways, built into the world as hard objects.
#include <random>
#include <utility>
#include <vector>

#include "core/Box.h"
#include "core/Vector.h"
#include "path/Cell.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace path_test {

struct Layout {
  int width;
  int height;
  // Row by row: cell (x, y) is y * width + x.
  std::vector<bool> wall;
  // Two far apart cells that are not walls.
  tq::Cell from;
  tq::Cell to;

  bool isWall(tq::Cell cell) const { return wall[cell.y * width + cell.x]; }
};

// A maze with exactly one way between any two corridor cells: corridor cells at odd (x, y),
// walls everywhere else until a random walk knocks them through.
inline Layout makeMaze(int width, int height, unsigned int seed) {
  Layout layout{width, height, std::vector<bool>(width * height, true), {1, 1}, {1, 1}};
  std::mt19937 random(seed);
  auto open = [&layout](int x, int y) { layout.wall[y * layout.width + x] = false; };
  std::vector<tq::Cell> trail{{1, 1}};
  open(1, 1);
  const tq::Cell ways[4] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
  while (!trail.empty()) {
    const tq::Cell at = trail.back();
    std::vector<tq::Cell> fresh;
    for (tq::Cell way : ways) {
      const tq::Cell next{at.x + way.x, at.y + way.y};
      if (next.x > 0 && next.x < width - 1 && next.y > 0 && next.y < height - 1 &&
          layout.isWall(next))
        fresh.push_back(next);
    }
    if (fresh.empty()) {
      trail.pop_back();
      continue;
    }
    const tq::Cell next = fresh[random() % fresh.size()];
    open((at.x + next.x) / 2, (at.y + next.y) / 2);
    open(next.x, next.y);
    trail.push_back(next);
  }
  layout.to = tq::Cell{(width - 2) | 1, (height - 2) | 1};
  if (layout.to.x >= width - 1)
    layout.to.x -= 2;
  if (layout.to.y >= height - 1)
    layout.to.y -= 2;
  return layout;
}

// Rooms of about 16 x 10 cells in a grid, each wall between two rooms with a doorway two cells
// wide at a random place, and a few pillars in each room.
inline Layout makeRooms(int width, int height, unsigned int seed) {
  const int room_width = 16;
  const int room_height = 10;
  Layout layout{width, height, std::vector<bool>(width * height, false), {1, 1},
                {width - 2, height - 2}};
  std::mt19937 random(seed);
  auto set = [&layout](int x, int y, bool wall) {
    if (x >= 0 && x < layout.width && y >= 0 && y < layout.height)
      layout.wall[y * layout.width + x] = wall;
  };
  for (int x = room_width; x < width - 1; x += room_width) {
    for (int y = 0; y < height; y++)
      set(x, y, true);
    for (int top = 0; top < height; top += room_height) {
      const int door = top + 1 + static_cast<int>(random() % (room_height - 3));
      set(x, door, false);
      set(x, door + 1, false);
    }
  }
  for (int y = room_height; y < height - 1; y += room_height) {
    for (int x = 0; x < width; x++)
      if (x % room_width != 0 || x == 0)
        set(x, y, true);
    for (int left = 0; left < width; left += room_width) {
      const int door = left + 1 + static_cast<int>(random() % (room_width - 3));
      set(door, y, false);
      set(door + 1, y, false);
    }
  }
  for (int pillar = 0; pillar < width * height / 40; pillar++)
    set(static_cast<int>(random() % width), static_cast<int>(random() % height), true);
  set(layout.from.x, layout.from.y, false);
  set(layout.to.x, layout.to.y, false);
  return layout;
}

// Sets the world boundary to the layout's size and places a hard one-cell object on every wall.
inline void buildLayout(const Layout &layout) {
  tq::WorldManager::getInstance().setBoundary(
      tq::Box(tq::Vector(0, 0), static_cast<float>(layout.width), static_cast<float>(layout.height)));
  for (int y = 0; y < layout.height; y++)
    for (int x = 0; x < layout.width; x++)
      if (layout.isWall(tq::Cell{x, y}))
        (new tq::Object)->setPosition(tq::Vector(static_cast<float>(x), static_cast<float>(y)));
}

} // namespace path_test
