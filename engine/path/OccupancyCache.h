#pragma once
// The shared answers about blocked cells for the few searcher boxes last asked about, each kept
// valid by the scene graph's word on every change of the hard objects, and a count of those
// changes, by which a search knows when to look again at what it reads for itself alone.
#include <memory>
#include <vector>

#include "core/Box.h"
#include "path/SharedOccupancy.h"

namespace tq {

class OccupancyCache {
public:
  // The answers for searchers of searcher_box (with finite edges) over columns x rows cells; a
  // new, empty set, in place of the one least recently asked for when too many are kept, if
  // none serves them. Throws std::bad_alloc when memory runs out.
  SharedOccupancy &occupancyFor(Box searcher_box, int columns, int rows);
  // A HARD object of world_box is about to change (a box without finite edges: anything may
  // have changed).
  void hardChanged(Box world_box);
  // How many changes have been told so far.
  unsigned long long getChangeCount() const { return change_count; }
  // Forgets every set of answers.
  void clear();

private:
  // Most recently asked for first.
  std::vector<std::unique_ptr<SharedOccupancy>> kept;
  unsigned long long change_count = 0;
};

} // namespace tq
