#pragma once
// Holds the game world still: freezing takes every object that acts (all but the on-screen view
// objects) out of play, so that none gets events, moves or collides, and stops its animation; the
// frozen objects are still drawn where they stand until thawing puts them back. Borrows the
// objects, which stay the world manager's.
#include <unordered_map>

namespace tq {
class Object;
}

class FrozenWorld {
public:
  void freeze();
  void thaw();
  bool isFrozen() const { return frozen; }
  // Draws the frozen objects that lie in the view, layer by layer as the world manager would.
  void draw() const;

private:
  bool frozen = false;
  // Each object taken out of play, with the slowdown count its animation had.
  std::unordered_map<const tq::Object *, int> slowdown_counts;
};
