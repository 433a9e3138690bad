#include "path/PathManager.h"

#include "core/Config.h"
#include "core/EventPath.h"
#include "core/LogManager.h"
#include "core/platform.h"
#include "path/NodeGraph.h"
#include "path/OccupancyCache.h"
#include "path/PathFind.h"
#include "world/Object.h"
#include "world/WorldManager.h"

#include <algorithm>
#include <new>
#include <utility>

namespace tq {

// The world manager is made first, so it is still there when the path manager goes.
PathManager::PathManager()
    : occupancy_cache(std::make_unique<OccupancyCache>()), min_cycle_time(0),
      time_source(clockMicroseconds) {
  setType("PathManager");
  WorldManager::getInstance().getSceneGraph().setHardChangeHook(
      [this](Box world_box) { occupancy_cache->hardChanged(world_box); });
}

PathManager::~PathManager() {
  WorldManager::getInstance().getSceneGraph().setHardChangeHook(nullptr);
}

PathManager &PathManager::getInstance() {
  static PathManager path_manager;
  return path_manager;
}

int PathManager::startUp() {
  LogManager &log_manager = LogManager::getInstance();
  if (isStarted()) {
    log_manager.writeLog("PathManager::startup(): already started.");
    return 0;
  }
  min_cycle_time = Config::getInstance().getFrameTime() / 10;
  Manager::startUp();
  log_manager.writeLog(5, "PathManager::startUp(): successfully started.");
  return 0;
}

void PathManager::shutDown() {
  Manager::shutDown();
  idle_graphs.clear();
  occupancy_cache->clear();
  LogManager::getInstance().writeLog(5, "PathManager::shutDown(): successfully stopped.");
}

int PathManager::addPathFind(PathFind *p_path_find) {
  LogManager &log_manager = LogManager::getInstance();
  if (!isStarted()) {
    log_manager.writeLog("%s not started!", getType().c_str());
    return -1;
  }
  if (!p_path_find || !p_path_find->getObject()) {
    log_manager.writeLog("PathManager::addPathFind(): Error! no search or no searching object.");
    return -1;
  }
  try {
    path_finds.push_back(p_path_find);
  } catch (const std::bad_alloc &) {
    log_manager.writeLog("PathManager::addPathFind(): Error! unable to list search %p.",
                         static_cast<void *>(p_path_find));
    return -1;
  }
  return 0;
}

int PathManager::removePathFind(PathFind *p_path_find) {
  if (!p_path_find)
    return -1;
  const auto removed = std::remove(path_finds.begin(), path_finds.end(), p_path_find);
  if (removed == path_finds.end())
    return -1;
  path_finds.erase(removed, path_finds.end());
  return 0;
}

void PathManager::cycle(int budget) {
  if (path_finds.empty())
    return;
  if (expansion_budget > 0) {
    cycleExpansions();
    return;
  }
  const int limit = std::max(budget, min_cycle_time);
  const Clock clock(time_source);
  auto elapsed = [&clock] { return clock.split() / 1000; };
  while (!path_finds.empty() && elapsed() < limit) {
    // A search that ends is normally removed by its object's handler; the search that moves
    // into its place waits for the next pass. The pass stops as soon as the time is up, not a
    // whole millisecond later, so that the step still ends within its frame.
    for (std::size_t i = 0; i < path_finds.size(); i++) {
      cycleSearch(path_finds[i]);
      if (elapsed() >= limit)
        break;
    }
  }
  if (elapsed() > limit)
    LogManager::getInstance().writeLog(5, "PathManager::cycle(): cycle time %d exceeded.", limit);
}

// The same passes as the timed cycle, counted in expansions instead of milliseconds.
void PathManager::cycleExpansions() {
  int expansions = 0;
  while (!path_finds.empty() && expansions < expansion_budget) {
    for (std::size_t i = 0; i < path_finds.size() && expansions < expansion_budget; i++) {
      cycleSearch(path_finds[i]);
      expansions++;
    }
  }
}

void PathManager::setExpansionBudget(int expansions) {
  expansion_budget = expansions > 0 ? expansions : 0;
}

void PathManager::cycleSearch(PathFind *p_path_find) {
  const int result = p_path_find->cycleOnce();
  if (result != 0 && result != 2)
    return;
  EventPath event;
  event.setResult(result);
  event.setPath(p_path_find->makePath());
  p_path_find->getObject()->eventHandler(&event);
}

std::unique_ptr<NodeGraph> PathManager::lendNodeGraph(int columns, int rows) {
  auto same_size = std::find_if(idle_graphs.begin(), idle_graphs.end(), [=](const auto &p_idle) {
    return p_idle->getColumns() == columns && p_idle->getRows() == rows;
  });
  if (same_size == idle_graphs.end()) {
    // The world changed size: one old graph makes room for one of the new size.
    if (!idle_graphs.empty())
      idle_graphs.pop_back();
    try {
      return std::make_unique<NodeGraph>(columns, rows);
    } catch (const std::bad_alloc &) {
      return nullptr;
    }
  }
  std::unique_ptr<NodeGraph> p_graph = std::move(*same_size);
  std::swap(*same_size, idle_graphs.back());
  idle_graphs.pop_back();
  return p_graph;
}

void PathManager::takeBackNodeGraph(std::unique_ptr<NodeGraph> p_graph) {
  if (!p_graph)
    return;
  p_graph->reset();
  try {
    idle_graphs.push_back(std::move(p_graph));
  } catch (const std::bad_alloc &) {
    // Not kept: the next search makes a graph of its own.
  }
}

void PathManager::setTimeSource(TimeSource new_time_source) {
  time_source = std::move(new_time_source);
}

} // namespace tq
