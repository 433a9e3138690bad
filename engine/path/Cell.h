#pragma once
// A world cell: the world position (x, y) in whole cells.

namespace tq {

struct Cell {
  int x;
  int y;
};

inline bool operator==(Cell a, Cell b) {
  return a.x == b.x && a.y == b.y;
}

inline bool operator!=(Cell a, Cell b) {
  return !(a == b);
}

} // namespace tq
