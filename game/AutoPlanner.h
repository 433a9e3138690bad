#pragma once
// The autoplayer's mind: from what the screen shows each step (a RoomView) and the dungeon's room
// graph, it decides which arrows to hold and whether to swing. It strikes any monster within the
// blade's reach, sideways, up or down, whatever else it is about (the trophy room included),
// lines up side-on with the nearest at sword's length, steps out of the monsters' way, picks up
// hearts when hurt and power-ups, walks through the open doors towards the trophy room and takes
// the trophy. Routes come from the engine's path finding with the hero as the searcher; walls,
// doors and obstacles are read where they stand on screen. It remembers only what a player
// would: the monsters' last places (for their motion), its own health, the last swing and the
// power-up.
#include <map>
#include <string>
#include <vector>

#include "RoomView.h"
#include "core/Path.h"
#include "core/Vector.h"

// What to hold and press in one step: dx -1 left, 1 right; dy -1 up, 1 down; swing presses Space.
struct KeyChoice {
  int dx = 0;
  int dy = 0;
  bool swing = false;
};

bool operator==(const KeyChoice &a, const KeyChoice &b);

class AutoPlanner {
public:
  KeyChoice decide(const RoomView &view);

  // The kind of monster that last hurt the hero, or "" if none has.
  std::string getLastHurtBy() const { return last_hurt_by; }

private:
  void observe(const RoomView &view);
  KeyChoice chooseGoal(const RoomView &view);
  KeyChoice fight(const RoomView &view);
  KeyChoice collect(const RoomView &view, const SeenObject &pickup);
  bool isGuarded(const RoomView &view, const SeenObject &pickup) const;
  KeyChoice leave(const RoomView &view);
  KeyChoice walkTo(const RoomView &view, tq::Vector goal, tq::Object *p_target);
  bool planPath(const RoomView &view, tq::Vector goal, tq::Object *p_target);
  KeyChoice steerTowards(const RoomView &view, tq::Vector point) const;
  KeyChoice avoidMonsters(const RoomView &view, KeyChoice wanted) const;
  KeyChoice unstick(const RoomView &view, KeyChoice wanted);
  void noteDithering(const RoomView &view);
  float clearance(const RoomView &view, KeyChoice move) const;
  bool isBlocked(const RoomView &view, tq::Vector where) const;
  bool canSwing(const RoomView &view) const;
  bool inSwingReach(const RoomView &view, const SeenObject &monster) const;
  bool inDownSwingReach(const RoomView &view, const SeenObject &monster) const;
  bool aimSwing(const RoomView &view, KeyChoice &swing) const;
  const SeenObject *nearestMonster(const RoomView &view) const;
  tq::Vector motionOf(const SeenObject &monster) const;

  std::map<int, tq::Vector> last_seen;
  std::map<int, tq::Vector> motion;
  int last_health = -1;
  int steps_since_hurt = 1000;
  int power_steps = 0;
  std::vector<SeenObject> last_powerups;
  std::string last_hurt_by;
  tq::Vector last_hero_position;
  KeyChoice last_choice;
  // The move the goal asked for last step, before any avoiding.
  KeyChoice last_wanted;
  int stuck_steps = 0;
  tq::Vector one_step_ago;
  tq::Vector two_steps_ago;
  int dithering = 0;
  int pressing_on = 0;
  int step = 0;
  int last_swing_step = -1000;
  tq::Path path;
  tq::Vector path_goal;
  bool has_path = false;
};
