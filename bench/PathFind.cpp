// Path searches on the dungeon's room size and larger worlds, run to their end.
//
// - fastSearch / plainSearch: a corner-to-corner search across a 96 x 40 room with 0, 30 and 300
//   hard one-cell blocks, the engine's search against the plain one that scans its lists and asks
//   the world about a cell every time.
// - perCellSearch / snapshotSearch: the same search over the same node graph, asking the world
//   cell by cell (a collision query per new cell) or reading it a block at a time, on mazes and on
//   rooms at 96 x 40 and 200 x 100. snapshotSearch repeats a search in a world that stands still,
//   so after the first it reads what earlier searches read; snapshotSearchFirst forgets that
//   before each search, so that each reads the world afresh; snapshotSearchAfterMove moves a
//   hard object by the way to and fro before each search, as a monster does, so that each
//   search reads again the blocks around it.
// - gridFloor: the same searches in a plain grid of booleans, with nothing but A* itself: the
//   floor for the engine's search.
// - fiftySearchers: 50 objects in a 200 x 100 maze call pathTo in one step; the path manager runs
//   them all to their ends.
// - tenSearchesMemory: the most memory ten searches in a 200 x 100 world hold at once, besides
//   the world itself (counter peak_bytes).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <queue>
#include <random>
#include <vector>

#include "LiteralPathFind.h"
#include "PathWorlds.h"
#include "PerCellOccupancy.h"
#include "core/Box.h"
#include "core/Event.h"
#include "core/EventPath.h"
#include "core/Path.h"
#include "core/Vector.h"
#include "path/NodeGraph.h"
#include "path/OccupancyCache.h"
#include "path/PathFind.h"
#include "path/PathManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

// Every allocation of the program is counted, so that a benchmark can see the most memory held
// at once.
namespace {

std::size_t live_bytes = 0;
std::size_t peak_bytes = 0;
const std::size_t HEADER = alignof(std::max_align_t);

void *allocate(std::size_t size) {
  auto *p_block = static_cast<unsigned char *>(std::malloc(size + HEADER));
  if (!p_block)
    return nullptr;
  *reinterpret_cast<std::size_t *>(p_block) = size;
  live_bytes += size;
  peak_bytes = std::max(peak_bytes, live_bytes);
  return p_block + HEADER;
}

void release(void *p) {
  if (!p)
    return;
  auto *p_block = static_cast<unsigned char *>(p) - HEADER;
  live_bytes -= *reinterpret_cast<std::size_t *>(p_block);
  std::free(p_block);
}

} // namespace

void *operator new(std::size_t size) {
  if (void *p = allocate(size))
    return p;
  throw std::bad_alloc();
}
void *operator new[](std::size_t size) {
  return operator new(size);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  return allocate(size);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
  return allocate(size);
}
void operator delete(void *p) noexcept {
  release(p);
}
void operator delete[](void *p) noexcept {
  release(p);
}
void operator delete(void *p, std::size_t) noexcept {
  release(p);
}
void operator delete[](void *p, std::size_t) noexcept {
  release(p);
}

namespace {

tq::WorldManager &world() {
  return tq::WorldManager::getInstance();
}

tq::Vector positionOf(tq::Cell cell) {
  return tq::Vector(static_cast<float>(cell.x), static_cast<float>(cell.y));
}

// The engine's search with the world asked cell by cell, each answer kept for the search's life:
// the search as it ran before the occupancy snapshot.
class PerCellPathFind {
public:
  PerCellPathFind(tq::Object *p_new_obj, tq::Vector new_goal)
      : p_obj(p_new_obj), start{static_cast<int>(p_new_obj->getPosition().getX()),
                                static_cast<int>(p_new_obj->getPosition().getY())},
        goal{static_cast<int>(new_goal.getX()), static_cast<int>(new_goal.getY())},
        columns(static_cast<int>(world().getBoundary().getHorizontal())),
        rows(static_cast<int>(world().getBoundary().getVertical())), graph(columns, rows),
        blocked(columns * rows, UNKNOWN) {}

  int cycleOnce() {
    tq::Cell current = start;
    float current_g = 0;
    if (graph.hasOpen()) {
      const tq::OpenHeap::Open best = graph.takeBest();
      current = tq::Cell{best.cell % columns, best.cell / columns};
      current_g = best.g;
    }
    graph.close(index(current));
    if (current == goal)
      return 2;
    int step = 0;
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++) {
        if (dx == 0 && dy == 0)
          continue;
        openNeighbour(current, current_g, dx, dy, step++);
      }
    return graph.hasOpen() ? 1 : 0;
  }

  const std::vector<int> &getClosedCells() const { return graph.getClosedCells(); }

private:
  enum Answer : char { UNKNOWN, FREE, BLOCKED };

  int index(tq::Cell cell) const { return cell.y * columns + cell.x; }

  void openNeighbour(tq::Cell current, float current_g, int dx, int dy, int step) {
    const tq::Cell next{current.x + dx, current.y + dy};
    if (next.x < 0 || next.x >= columns || next.y < 0 || next.y >= rows)
      return;
    if (graph.isClosed(index(next)) || isBlocked(next))
      return;
    if (dx != 0 && dy != 0 && isBlocked(tq::Cell{next.x, current.y}) &&
        isBlocked(tq::Cell{current.x, next.y}))
      return;
    const float cost =
        current_g + static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    if (graph.isOpen(index(next)) && cost > graph.costOf(index(next)))
      return;
    const double ex = next.x - goal.x;
    const double ey = next.y - goal.y;
    graph.open(index(next), step, cost + static_cast<float>(std::sqrt(ex * ex + ey * ey)), cost);
  }

  bool isBlocked(tq::Cell cell) {
    Answer &answer = blocked[index(cell)];
    if (answer == UNKNOWN)
      answer = path_test::isBlockedPerCell(p_obj, cell, goal) ? BLOCKED : FREE;
    return answer == BLOCKED;
  }

  tq::Object *p_obj;
  tq::Cell start;
  tq::Cell goal;
  int columns;
  int rows;
  tq::NodeGraph graph;
  std::vector<Answer> blocked;
};

// A* over a grid of booleans written as plainly as it comes: a priority queue that keeps stale
// entries, costs, parents and a closed flag per cell. Same moves, costs and estimate as the
// engine's search; the goal is never blocked.
int searchGrid(const path_test::Layout &layout, tq::Cell from, tq::Cell to) {
  const int width = layout.width;
  const int height = layout.height;
  auto blocked = [&](int x, int y) { return layout.wall[y * width + x] && !(x == to.x && y == to.y); };
  std::vector<float> g(width * height, std::numeric_limits<float>::infinity());
  std::vector<int> parent(width * height, -1);
  std::vector<bool> closed(width * height, false);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  g[from.y * width + from.x] = 0;
  open.push({0, from.y * width + from.x});
  int expansions = 0;
  while (!open.empty()) {
    const int at = open.top().second;
    open.pop();
    if (closed[at])
      continue;
    closed[at] = true;
    expansions++;
    const int x = at % width;
    const int y = at / width;
    if (x == to.x && y == to.y)
      return expansions;
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++) {
        const int nx = x + dx;
        const int ny = y + dy;
        if ((dx == 0 && dy == 0) || nx < 0 || nx >= width || ny < 0 || ny >= height)
          continue;
        if (closed[ny * width + nx] || blocked(nx, ny))
          continue;
        if (dx != 0 && dy != 0 && blocked(nx, y) && blocked(x, ny))
          continue;
        const float cost = g[at] + (dx != 0 && dy != 0 ? 1.41421356f : 1.0f);
        if (cost < g[ny * width + nx]) {
          g[ny * width + nx] = cost;
          parent[ny * width + nx] = at;
          const float ex = static_cast<float>(nx - to.x);
          const float ey = static_cast<float>(ny - to.y);
          open.push({cost + std::sqrt(ex * ex + ey * ey), ny * width + nx});
        }
      }
  }
  return -expansions;
}

// A room with the given number of blocks, kept off the corners, and the searcher in its top-left
// corner.
class Room {
public:
  explicit Room(int blocks) {
    world().startUp();
    world().setBoundary(tq::Box(tq::Vector(0, 0), 96, 40));
    std::mt19937 random(7);
    std::uniform_int_distribution<int> column(0, 95);
    std::uniform_int_distribution<int> row(0, 39);
    for (int placed = 0; placed < blocks;) {
      const int x = column(random);
      const int y = row(random);
      if (x + y < 4 || x + y > 96 + 40 - 6)
        continue;
      (new tq::Object)->setPosition(tq::Vector(static_cast<float>(x), static_cast<float>(y)));
      placed++;
    }
    p_searcher = new tq::Object;
    p_searcher->setSolidness(tq::SPECTRAL);
    p_searcher->setPosition(tq::Vector(0, 0));
  }
  ~Room() { world().shutDown(); }

  tq::Object *p_searcher;
  const tq::Vector goal{95, 39};
};

template <typename Search> int runToEnd(Search &search) {
  int result = 1;
  while (result == 1)
    result = search.cycleOnce();
  return result;
}

template <typename Search> void searchAcross(benchmark::State &state) {
  Room room(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Search search(room.p_searcher, room.goal);
    if (runToEnd(search) != 2) {
      state.SkipWithError("no path across the room");
      break;
    }
    benchmark::DoNotOptimize(search.makePath());
  }
  Search search(room.p_searcher, room.goal);
  runToEnd(search);
  state.counters["expansions"] = static_cast<double>(search.getClosedList().size());
}

void fastSearch(benchmark::State &state) {
  searchAcross<tq::PathFind>(state);
}
BENCHMARK(fastSearch)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(30)->Arg(300);

void plainSearch(benchmark::State &state) {
  searchAcross<path_test::LiteralPathFind>(state);
}
BENCHMARK(plainSearch)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(30)->Arg(300);

// Arguments: 0 for a maze, 1 for rooms; the width; the height.
path_test::Layout layoutOf(const benchmark::State &state) {
  const int width = static_cast<int>(state.range(1));
  const int height = static_cast<int>(state.range(2));
  return state.range(0) == 0 ? path_test::makeMaze(width, height, 1)
                             : path_test::makeRooms(width, height, 1);
}

// The layout built into a started world, with a searcher on its first cell: spectral unless
// asked otherwise.
class LayoutWorld {
public:
  explicit LayoutWorld(const path_test::Layout &new_layout,
                       tq::Solidness solidness = tq::SPECTRAL)
      : layout(new_layout) {
    world().startUp();
    path_test::buildLayout(layout);
    p_searcher = new tq::Object;
    p_searcher->setSolidness(solidness);
    p_searcher->setPosition(positionOf(layout.from));
  }
  ~LayoutWorld() { world().shutDown(); }

  const path_test::Layout &layout;
  tq::Object *p_searcher;
};

int expansionsOf(const PerCellPathFind &search) {
  return static_cast<int>(search.getClosedCells().size());
}

int expansionsOf(const tq::PathFind &search) {
  return static_cast<int>(search.getClosedList().size());
}

// What happens to the world before each search.
enum class Before { NOTHING, SHARED_ANSWERS_FORGOTTEN, HARD_OBJECT_MOVED, NOTHING_HARD_SEARCHER };

// A hard object in the middle of the layout, moved to the next cell and back by turns, as a
// monster walks. It walks within a wall, so that every search finds the same way, and yet each
// step tells of a hard object that moved.
class Mover {
public:
  explicit Mover(const path_test::Layout &layout) : home{layout.width / 2, layout.height / 2} {
    while (!layout.isWall(home) || !layout.isWall(tq::Cell{home.x + 1, home.y}))
      home.x++;
    p_mover = new tq::Object;
    p_mover->setPosition(positionOf(home));
  }

  void step() {
    away = !away;
    p_mover->setPosition(positionOf(tq::Cell{home.x + (away ? 1 : 0), home.y}));
  }

private:
  tq::Cell home;
  tq::Object *p_mover;
  bool away = false;
};

template <typename Search> void searchLayout(benchmark::State &state, Before before) {
  const path_test::Layout layout = layoutOf(state);
  LayoutWorld room(layout,
                   before == Before::NOTHING_HARD_SEARCHER ? tq::HARD : tq::SPECTRAL);
  std::unique_ptr<Mover> p_mover;
  if (before == Before::HARD_OBJECT_MOVED)
    p_mover = std::make_unique<Mover>(layout);
  const tq::Vector goal = positionOf(layout.to);
  for (auto _ : state) {
    if (before == Before::SHARED_ANSWERS_FORGOTTEN)
      tq::PathManager::getInstance().getOccupancyCache().clear();
    if (p_mover)
      p_mover->step();
    Search search(room.p_searcher, goal);
    if (runToEnd(search) != 2) {
      state.SkipWithError("no path through the layout");
      break;
    }
  }
  Search search(room.p_searcher, goal);
  runToEnd(search);
  state.counters["expansions"] = expansionsOf(search);
}

void perCellSearch(benchmark::State &state) {
  searchLayout<PerCellPathFind>(state, Before::NOTHING);
}
void snapshotSearch(benchmark::State &state) {
  searchLayout<tq::PathFind>(state, Before::NOTHING);
}
void snapshotSearchFirst(benchmark::State &state) {
  searchLayout<tq::PathFind>(state, Before::SHARED_ANSWERS_FORGOTTEN);
}
void snapshotSearchAfterMove(benchmark::State &state) {
  searchLayout<tq::PathFind>(state, Before::HARD_OBJECT_MOVED);
}

// A searcher left HARD, as objects are made: its own neighbourhood differs from what searchers
// of its box share.
void snapshotSearchHardSearcher(benchmark::State &state) {
  searchLayout<tq::PathFind>(state, Before::NOTHING_HARD_SEARCHER);
}

// A HARD searcher's search for the cell 30 steps along its way through the layout: short
// searches show what a search costs besides its expansions (made, the blocks it reads, its path,
// its node graph given back).
void shortSearch(benchmark::State &state) {
  const path_test::Layout layout = layoutOf(state);
  LayoutWorld room(layout, tq::HARD);
  tq::PathFind whole_way(room.p_searcher, positionOf(layout.to));
  runToEnd(whole_way);
  tq::Path way = whole_way.makePath();
  tq::Vector goal = way.getCurrentNode();
  for (int step = 0; step < 30 && !way.isDone(); step++, way.next())
    goal = way.getCurrentNode();
  for (auto _ : state) {
    tq::PathFind search(room.p_searcher, goal);
    if (runToEnd(search) != 2) {
      state.SkipWithError("no path along the way");
      break;
    }
  }
  tq::PathFind search(room.p_searcher, goal);
  runToEnd(search);
  state.counters["expansions"] = expansionsOf(search);
}

void gridFloor(benchmark::State &state) {
  const path_test::Layout layout = layoutOf(state);
  int expansions = 0;
  for (auto _ : state) {
    expansions = searchGrid(layout, layout.from, layout.to);
    benchmark::DoNotOptimize(expansions);
  }
  state.counters["expansions"] = expansions;
}

void layouts(benchmark::internal::Benchmark *p_bench) {
  p_bench->ArgNames({"rooms", "w", "h"});
  for (int rooms : {0, 1})
    for (auto size : {std::pair<int, int>{96, 40}, std::pair<int, int>{200, 100}})
      p_bench->Args({rooms, size.first, size.second});
  p_bench->Unit(benchmark::kMicrosecond);
}
BENCHMARK(perCellSearch)->Apply(layouts);
BENCHMARK(snapshotSearch)->Apply(layouts);
BENCHMARK(snapshotSearchFirst)->Apply(layouts);
BENCHMARK(snapshotSearchAfterMove)->Apply(layouts);
BENCHMARK(snapshotSearchHardSearcher)->Apply(layouts);
BENCHMARK(shortSearch)->Apply(layouts);
BENCHMARK(gridFloor)->Apply(layouts);

// An object that asks for a path and counts the path events it receives.
class Seeker : public tq::Object {
public:
  explicit Seeker(tq::Vector where) {
    setSolidness(tq::SPECTRAL);
    setPosition(where);
  }
  int eventHandler(const tq::Event *p_event) override {
    if (p_event->getType() == tq::PATH_EVENT)
      arrivals++;
    return tq::Object::eventHandler(p_event);
  }
  int arrivals = 0;
};

// Searchers on random corridor cells of a 200 x 100 maze, each with a random corridor goal.
struct Crowd {
  std::vector<Seeker *> seekers;
  std::vector<tq::Vector> goals;
};

Crowd placeCrowd(const path_test::Layout &layout, int count) {
  std::vector<tq::Cell> corridors;
  for (int y = 0; y < layout.height; y++)
    for (int x = 0; x < layout.width; x++)
      if (!layout.isWall(tq::Cell{x, y}))
        corridors.push_back(tq::Cell{x, y});
  std::mt19937 random(8);
  Crowd crowd;
  for (int i = 0; i < count; i++) {
    crowd.seekers.push_back(new Seeker(positionOf(corridors[random() % corridors.size()])));
    crowd.goals.push_back(positionOf(corridors[random() % corridors.size()]));
  }
  return crowd;
}

// Every searcher asks in the same step; the path manager then runs them in steps of a frame's
// share (31 ms) until every one has its event. Counter steps: the frames that took.
void fiftySearchers(benchmark::State &state) {
  const path_test::Layout layout = path_test::makeMaze(200, 100, 4);
  world().startUp();
  path_test::buildLayout(layout);
  tq::PathManager &paths = tq::PathManager::getInstance();
  paths.startUp();
  Crowd crowd = placeCrowd(layout, 50);
  int steps = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < crowd.seekers.size(); i++) {
      crowd.seekers[i]->arrivals = 0;
      crowd.seekers[i]->pathTo(crowd.goals[i]);
    }
    steps = 0;
    for (bool all = false; !all; steps++) {
      paths.cycle(31);
      all = true;
      for (Seeker *p_seeker : crowd.seekers)
        all = all && p_seeker->arrivals == 1;
    }
  }
  state.counters["steps"] = steps;
  paths.shutDown();
  world().shutDown();
}
BENCHMARK(fiftySearchers)->Unit(benchmark::kMillisecond);

// Ten searchers across a 200 x 100 world run at once to their ends, from a path manager that
// keeps no graphs yet: peak_bytes is the most memory held meanwhile beyond what the world held
// before they asked.
void tenSearchesMemory(benchmark::State &state) {
  const path_test::Layout layout = layoutOf(state);
  world().startUp();
  path_test::buildLayout(layout);
  tq::PathManager &paths = tq::PathManager::getInstance();
  Crowd crowd = placeCrowd(layout, 10);
  std::size_t most = 0;
  for (auto _ : state) {
    paths.startUp();
    const std::size_t before = live_bytes;
    peak_bytes = live_bytes;
    for (std::size_t i = 0; i < crowd.seekers.size(); i++)
      crowd.seekers[i]->pathTo(crowd.goals[i]);
    for (bool all = false; !all;) {
      paths.cycle(1000);
      all = true;
      for (Seeker *p_seeker : crowd.seekers)
        all = all && p_seeker->arrivals > 0;
    }
    most = peak_bytes - before;
    for (Seeker *p_seeker : crowd.seekers)
      p_seeker->arrivals = 0;
    paths.shutDown();
  }
  state.counters["peak_bytes"] = static_cast<double>(most);
  world().shutDown();
}
BENCHMARK(tenSearchesMemory)
    ->ArgNames({"rooms", "w", "h"})
    ->Args({0, 200, 100})
    ->Args({1, 200, 100})
    ->Unit(benchmark::kMillisecond);

} // namespace
