#pragma once
// Runs the pending path searches a little each step, within the time the frame has left, and
// sends each searching object one path event when its search ends. Borrows the searches: each
// belongs to the object that asked for it.
#include "core/Clock.h"
#include "core/Manager.h"

#include <vector>

namespace tq {

class PathFind;

class PathManager : public Manager {
public:
  static PathManager &getInstance();

  // Takes the least time a cycle may spend from the game manager's frame time.
  int startUp() override;
  // Searches still listed are left to their objects.
  void shutDown() override;

  // Lists a search to be cycled. 0, or -1 with a log line when the manager is not started or the
  // search is null or has no object.
  int addPathFind(PathFind *p_path_find);
  // Removes every listing of the search, keeping the others in order. 0 if it was listed, -1 if
  // it was not or the pointer is null.
  int removePathFind(PathFind *p_path_find);

  // Expands the listed searches in turn for budget milliseconds, or min_cycle_time if that is
  // longer; each search that ends sends its object a path event.
  void cycle(int budget);
  int getMinCycleTime() const { return min_cycle_time; }

  // Where cycle reads the time: the platform's clock unless replaced (as the game loop's is).
  void setTimeSource(TimeSource new_time_source);

private:
  PathManager();

  void cycleSearch(PathFind *p_path_find);

  std::vector<PathFind *> path_finds;
  int min_cycle_time;
  TimeSource time_source;
};

} // namespace tq
