#pragma once
// Runs the pending path searches a little each step, within the time the frame has left, and
// sends each searching object one path event when its search ends. Borrows the searches: each
// belongs to the object that asked for it. Keeps the node graphs of searches that have ended, to
// lend them to the next searches, and the answers about blocked cells that searches share,
// which the scene graph's notices of changing hard objects keep valid.
#include "core/Clock.h"
#include "core/Manager.h"

#include <memory>
#include <vector>

namespace tq {

class NodeGraph;
class OccupancyCache;
class PathFind;

class PathManager : public Manager {
public:
  static PathManager &getInstance();
  ~PathManager() override;

  // Takes the least time a cycle may spend from the game manager's frame time.
  int startUp() override;
  // Searches still listed are left to their objects; the node graphs kept for later searches
  // and the shared answers about blocked cells are released.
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
  // With a budget above 0, each cycle runs exactly that many expansions whatever the time, so
  // that a run can be repeated step for step; 0 gives back time slices.
  void setExpansionBudget(int expansions);
  int getExpansionBudget() const { return expansion_budget; }

  // A node graph for a search over columns x rows cells: one kept from an ended search when
  // there is one (reshaped, at a cost proportional to the world, only if the world's size has
  // changed), else a new one; null when memory runs out. Works whether or not the manager is
  // started.
  std::unique_ptr<NodeGraph> lendNodeGraph(int columns, int rows);
  // Keeps a search's node graph for the next search, having made it forget the last one in time
  // proportional to what that search touched.
  void takeBackNodeGraph(std::unique_ptr<NodeGraph> p_graph);
  // How many node graphs are kept for later searches.
  int getIdleNodeGraphCount() const { return static_cast<int>(idle_graphs.size()); }

  // The answers about blocked cells shared between searches; works whether or not the manager
  // is started.
  OccupancyCache &getOccupancyCache() { return *occupancy_cache; }

  // Where cycle reads the time: the platform's clock unless replaced (as the game loop's is).
  void setTimeSource(TimeSource new_time_source);

private:
  PathManager();

  void cycleSearch(PathFind *p_path_find);
  void cycleExpansions();

  std::vector<PathFind *> path_finds;
  std::vector<std::unique_ptr<NodeGraph>> idle_graphs;
  std::unique_ptr<OccupancyCache> occupancy_cache;
  int min_cycle_time;
  int expansion_budget = 0;
  TimeSource time_source;
};

} // namespace tq
