#pragma once
// Arrows at the edges of the window pointing towards the monsters that are out of sight, each in
// its monster's colour, so that the player knows where the rest of the room's monsters are. A
// view object, so that it stays through room changes; the world manager owns it.
#include <vector>

#include "core/Color.h"
#include "core/Vector.h"
#include "world/ViewObject.h"

struct MonsterMarker {
  // The cell in view coordinates: on the window's edge nearest the monster.
  tq::Vector cell;
  // '<', '>', '^' or 'v': the way to the monster.
  char arrow;
  tq::Color color;
};

class MonsterMarkers : public tq::ViewObject {
public:
  MonsterMarkers();

  // One marker for every monster whose box lies wholly outside the window, while the hero plays.
  std::vector<MonsterMarker> markers() const;
  int draw() override;
};
