#include "path/OccupancyCache.h"

#include <algorithm>

namespace tq {

namespace {

// Searchers of a game come in a few sizes; a set for a 200 x 100 world takes 4.5 KB.
const std::size_t MOST_KEPT = 8;

} // namespace

SharedOccupancy &OccupancyCache::occupancyFor(Box searcher_box, int columns, int rows) {
  auto serving = std::find_if(kept.begin(), kept.end(), [&](const auto &p_occupancy) {
    return p_occupancy->serves(searcher_box, columns, rows);
  });
  if (serving == kept.end()) {
    auto p_new = std::make_unique<SharedOccupancy>(searcher_box, columns, rows);
    if (kept.size() < MOST_KEPT)
      kept.emplace_back();
    serving = kept.end() - 1;
    *serving = std::move(p_new);
  }
  std::rotate(kept.begin(), serving, serving + 1);
  return *kept.front();
}

void OccupancyCache::hardChanged(Box world_box) {
  change_count++;
  for (const auto &p_occupancy : kept)
    p_occupancy->hardChanged(world_box);
}

void OccupancyCache::clear() {
  kept.clear();
}

} // namespace tq
