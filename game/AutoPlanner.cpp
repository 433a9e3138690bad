#include "AutoPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Dungeon.h"
#include "Room.h"
#include "RoomRoute.h"
#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "globals.h"
#include "path/PathFind.h"
#include "rooms.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace {

// The hero's stride per step along x and along y.
const float STRIDE_X = 0.5f;
const float STRIDE_Y = 0.25f;
// A sideways swing: the blade reaches from 2.5 to 7.5 cells beside the hero, one cell high, and
// drifts 1.6 cells further while it lasts; a powered one flies the width of the room.
const float BLADE_NEAR = 2.5f;
const float BLADE_FAR = 7.5f;
const float BLADE_HALF_HEIGHT = 0.5f;
const float POWERED_REACH = 40.0f;
const float VERTICAL_BLADE_SIDE = 1.0f;
const float VERTICAL_BLADE_NEAR = 1.5f;
const float VERTICAL_BLADE_FAR = 4.5f;
// The hero may swing again this many steps after a swing.
const int SWING_COOLDOWN = 16;
const int POWER_STEPS = 300;
// Where the hero waits for a monster: this far beside it, in its row.
const float STAND_OFF = 7.0f;
// Contact with a monster hurts; after a hurt the hero is safe this many steps.
const int SAFE_STEPS_AFTER_HURT = 24;
// Monsters are watched this many steps ahead, and kept at least this far away.
const int LOOKAHEAD_STEPS[] = {1, 3, 6, 10};
const float SAFE_GAP = 0.75f;
// The hero chooses again every step, so its own move is followed only this far ahead.
const int HERO_LOOKAHEAD_STEPS = 2;
// Back and forth this many steps in a row, the hero presses on for the next PRESS_ON_STEPS.
const int DITHER_STEPS = 20;
const int PRESS_ON_STEPS = 40;
// Searches beyond this many expansions give up, and the hero steers straight instead.
const int SEARCH_LIMIT = 6000;
// Doorways, as cells on the room's edge, by the grid direction they lead.
const float DOOR_MIDDLE_X = ROOM_WIDTH / 2;
const float DOOR_MIDDLE_Y = ROOM_HEIGHT / 2;

int signOf(float value, float dead_zone) {
  if (value > dead_zone) {
    return 1;
  }
  return value < -dead_zone ? -1 : 0;
}

tq::Vector stride(KeyChoice move) {
  return tq::Vector(static_cast<float>(move.dx) * STRIDE_X, static_cast<float>(move.dy) * STRIDE_Y);
}

// How far apart two boxes are, each centred on its position: negative or zero when they touch.
float gapBetween(tq::Vector a, tq::Box a_box, tq::Vector b, tq::Box b_box) {
  float across =
      std::fabs(a.getX() - b.getX()) - (a_box.getHorizontal() + b_box.getHorizontal()) / 2;
  float down = std::fabs(a.getY() - b.getY()) - (a_box.getVertical() + b_box.getVertical()) / 2;
  return std::max(across, down);
}

// Steps the hero needs to go from a to b: it is twice as quick across as down.
float stepsBetween(tq::Vector a, tq::Vector b) {
  return std::fabs(a.getX() - b.getX()) / STRIDE_X + std::fabs(a.getY() - b.getY()) / STRIDE_Y;
}

tq::Vector doorwayTowards(tq::Vector direction) {
  return tq::Vector(DOOR_MIDDLE_X + direction.getX() * DOOR_MIDDLE_X,
                    DOOR_MIDDLE_Y + direction.getY() * DOOR_MIDDLE_Y);
}

} // namespace

bool operator==(const KeyChoice &a, const KeyChoice &b) {
  return a.dx == b.dx && a.dy == b.dy && a.swing == b.swing;
}

KeyChoice AutoPlanner::decide(const RoomView &view) {
  step++;
  if (!view.p_hero || view.game_over) {
    return KeyChoice();
  }
  observe(view);
  KeyChoice choice = chooseGoal(view);
  if (!choice.swing) {
    KeyChoice wanted = choice;
    if (pressing_on > 0) {
      pressing_on--;
    } else {
      choice = avoidMonsters(view, choice);
    }
    choice = unstick(view, choice);
    last_wanted = wanted;
  }
  noteDithering(view);
  if (choice.swing) {
    last_swing_step = step;
  }
  last_choice = choice;
  last_hero_position = view.hero_position;
  return choice;
}

// Motion is read from where each monster was a step ago; health from the display; a power-up
// gone from beside the hero was picked up.
void AutoPlanner::observe(const RoomView &view) {
  std::map<int, tq::Vector> now;
  motion.clear();
  for (const SeenObject &monster : view.monsters) {
    now[monster.id] = monster.position;
    auto before = last_seen.find(monster.id);
    if (before != last_seen.end()) {
      motion[monster.id] = monster.position - before->second;
    }
  }
  last_seen = now;
  steps_since_hurt++;
  if (last_health >= 0 && view.health < last_health) {
    steps_since_hurt = 0;
    const SeenObject *p_nearest = nearestMonster(view);
    last_hurt_by = p_nearest ? p_nearest->look : "something unseen";
  }
  last_health = view.health;
  power_steps = std::max(0, power_steps - 1);
  for (const SeenObject &powerup : last_powerups) {
    bool still_there = std::any_of(view.powerups.begin(), view.powerups.end(),
                                   [&](const SeenObject &now) { return now.id == powerup.id; });
    if (!still_there &&
        gapBetween(view.hero_position, view.hero_box, powerup.position, powerup.box) <= 1) {
      power_steps = POWER_STEPS;
    }
  }
  last_powerups = view.powerups;
}

KeyChoice AutoPlanner::chooseGoal(const RoomView &view) {
  // A monster in the blade's reach is struck whatever the hero was about.
  KeyChoice swing;
  if (canSwing(view) && aimSwing(view, swing)) {
    return swing;
  }
  if (!view.trophies.empty()) {
    const SeenObject &trophy = view.trophies.front();
    return walkTo(view, trophy.position, trophy.p_object);
  }
  const SeenObject *p_monster = nearestMonster(view);
  const SeenObject *p_pickup = nullptr;
  float pickup_steps = std::numeric_limits<float>::max();
  auto consider = [&](const std::vector<SeenObject> &pickups) {
    for (const SeenObject &pickup : pickups) {
      float steps = stepsBetween(view.hero_position, pickup.position);
      if (steps < pickup_steps && !isGuarded(view, pickup)) {
        pickup_steps = steps;
        p_pickup = &pickup;
      }
    }
  };
  if (view.health < 5) {
    consider(view.hearts);
  }
  consider(view.powerups);
  bool pickup_first = p_pickup && (!p_monster || pickup_steps < stepsBetween(view.hero_position,
                                                                             p_monster->position));
  if (pickup_first) {
    return collect(view, *p_pickup);
  }
  if (p_monster) {
    return fight(view);
  }
  return leave(view);
}

// A pick-up the hero cannot stand on without touching a monster is left until the monster is gone.
bool AutoPlanner::isGuarded(const RoomView &view, const SeenObject &pickup) const {
  return std::any_of(view.monsters.begin(), view.monsters.end(), [&](const SeenObject &monster) {
    return gapBetween(pickup.position, view.hero_box, monster.position, monster.box) <= SAFE_GAP;
  });
}

// Side-on to the nearest monster: to its row, at the blade's length from it on the side the hero
// is on (or the other, near a wall).
KeyChoice AutoPlanner::fight(const RoomView &view) {
  const SeenObject &monster = *nearestMonster(view);
  tq::Vector d = monster.position - view.hero_position;
  float side = d.getX() > 0 ? -1.0f : 1.0f;
  float margin = view.hero_box.getHorizontal() + 1;
  float stand_x = monster.position.getX() + side * STAND_OFF;
  if (stand_x < margin || stand_x > ROOM_WIDTH - margin) {
    stand_x = monster.position.getX() - side * STAND_OFF;
  }
  float stand_y = std::clamp(monster.position.getY(), view.hero_box.getVertical(),
                             ROOM_HEIGHT - view.hero_box.getVertical());
  return walkTo(view, tq::Vector(stand_x, stand_y), nullptr);
}

// The direction of a swing that reaches a monster, nearest monsters first.
bool AutoPlanner::aimSwing(const RoomView &view, KeyChoice &swing) const {
  std::vector<const SeenObject *> by_distance;
  for (const SeenObject &monster : view.monsters) {
    by_distance.push_back(&monster);
  }
  std::sort(by_distance.begin(), by_distance.end(), [&](const SeenObject *a, const SeenObject *b) {
    return stepsBetween(view.hero_position, a->position) <
           stepsBetween(view.hero_position, b->position);
  });
  for (const SeenObject *p_monster : by_distance) {
    tq::Vector d = p_monster->position - view.hero_position;
    swing = KeyChoice();
    swing.swing = true;
    if (inSwingReach(view, *p_monster)) {
      swing.dx = d.getX() > 0 ? 1 : -1;
      return true;
    }
    if (inDownSwingReach(view, *p_monster)) {
      swing.dy = d.getY() > 0 ? 1 : -1;
      return true;
    }
  }
  return false;
}

KeyChoice AutoPlanner::collect(const RoomView &view, const SeenObject &pickup) {
  return walkTo(view, pickup.position, pickup.p_object);
}

// Through the doorway on the way to the trophy room, and on out of the room.
KeyChoice AutoPlanner::leave(const RoomView &view) {
  if (!dungeon || !current_room) {
    return KeyChoice();
  }
  tq::Vector direction = nextRoomTowardsTrophy(*dungeon, *current_room);
  tq::Vector doorway = doorwayTowards(direction);
  tq::Vector past = view.hero_position - doorway;
  float along = past.getX() * direction.getX() + past.getY() * direction.getY();
  float across =
      std::fabs(past.getX() * direction.getY()) + std::fabs(past.getY() * direction.getX());
  if (along > -1 && across < 1) {
    KeyChoice out;
    out.dx = static_cast<int>(direction.getX());
    out.dy = static_cast<int>(direction.getY());
    return out;
  }
  if (view.doors_closed) {
    return KeyChoice();
  }
  return walkTo(view, doorway, nullptr);
}

// Follows a route from the engine's path finding, searched anew whenever the goal moves to
// another cell; straight at the goal when no route is found.
KeyChoice AutoPlanner::walkTo(const RoomView &view, tq::Vector goal, tq::Object *p_target) {
  tq::Vector goal_cell(std::trunc(goal.getX()), std::trunc(goal.getY()));
  if (!has_path || !(goal_cell == path_goal) || stuck_steps > 0) {
    has_path = planPath(view, goal, p_target);
    path_goal = goal_cell;
  }
  while (has_path && !path.isDone() &&
         stepsBetween(view.hero_position, path.getCurrentNode()) <= 1) {
    path.next();
  }
  // The search ends on the cell from which the goal is touched, whole cells apart; the last
  // stretch goes straight.
  if (!has_path || path.isDone()) {
    return steerTowards(view, goal);
  }
  return steerTowards(view, path.getCurrentNode());
}

bool AutoPlanner::planPath(const RoomView &view, tq::Vector goal, tq::Object *p_target) {
  tq::PathFind search(view.p_hero, goal, p_target);
  int result = 1;
  for (int i = 0; i < SEARCH_LIMIT && result == 1; i++) {
    result = search.cycleOnce();
  }
  if (result != 2) {
    return false;
  }
  path = search.makePath();
  // The first waypoint is the cell the hero stands in.
  path.setIndex(1);
  return true;
}

KeyChoice AutoPlanner::steerTowards(const RoomView &view, tq::Vector point) const {
  tq::Vector d = point - view.hero_position;
  KeyChoice move;
  move.dx = signOf(d.getX(), STRIDE_X / 2);
  move.dy = signOf(d.getY(), STRIDE_Y / 2);
  return move;
}

// Keeps the wanted move unless a monster would come too near along it; then takes the move
// that keeps the monsters farthest, preferring moves like the wanted one. Right after a hurt the
// hero cannot be hurt again, so it presses on.
KeyChoice AutoPlanner::avoidMonsters(const RoomView &view, KeyChoice wanted) const {
  if (steps_since_hurt < SAFE_STEPS_AFTER_HURT || view.monsters.empty()) {
    return wanted;
  }
  if (!isBlocked(view, view.hero_position + stride(wanted)) && clearance(view, wanted) > SAFE_GAP) {
    return wanted;
  }
  KeyChoice best = wanted;
  float best_score = -std::numeric_limits<float>::max();
  for (int dy = -1; dy <= 1; dy++) {
    for (int dx = -1; dx <= 1; dx++) {
      KeyChoice move;
      move.dx = dx;
      move.dy = dy;
      if ((dx != 0 || dy != 0) && isBlocked(view, view.hero_position + stride(move))) {
        continue;
      }
      float likeness = 0.1f * static_cast<float>(dx * wanted.dx + dy * wanted.dy);
      float score = std::min(clearance(view, move), SAFE_GAP + 1) + likeness;
      if (score > best_score) {
        best_score = score;
        best = move;
      }
    }
  }
  return best;
}

// The nearest any monster comes to the hero over the next steps if the hero makes this move (for
// a step or two) and each monster keeps its motion.
float AutoPlanner::clearance(const RoomView &view, KeyChoice move) const {
  float nearest = std::numeric_limits<float>::max();
  bool blocked =
      move.dx != 0 || move.dy != 0 ? isBlocked(view, view.hero_position + stride(move)) : false;
  for (const SeenObject &monster : view.monsters) {
    tq::Vector monster_motion = motionOf(monster);
    for (int steps : LOOKAHEAD_STEPS) {
      tq::Vector hero_at = view.hero_position;
      if (!blocked) {
        tq::Vector walked = stride(move);
        walked.scale(static_cast<float>(std::min(steps, HERO_LOOKAHEAD_STEPS)));
        hero_at += walked;
      }
      tq::Vector monster_moved = monster_motion;
      monster_moved.scale(static_cast<float>(steps));
      float gap = gapBetween(hero_at, view.hero_box, monster.position + monster_moved, monster.box);
      nearest = std::min(nearest, gap);
    }
  }
  return nearest;
}

// Walls, doors and the obstacle stop the hero; monsters are left to the avoiding.
bool AutoPlanner::isBlocked(const RoomView &view, tq::Vector where) const {
  tq::ObjectList in_the_way = tq::WorldManager::getInstance().getCollisions(view.p_hero, where);
  for (tq::ObjectListIterator it(&in_the_way); !it.isDone(); it.next()) {
    const tq::Object *p_o = it.currentObject();
    if (p_o->getSolidness() == tq::HARD && p_o->getType() != "Monster") {
      return true;
    }
  }
  return false;
}

// Back and forth between two places, the goal pulling one way and a monster pushing the other
// (one pressed against the obstacle stands still and never comes): for a while the hero goes for
// the goal whatever the monsters do.
void AutoPlanner::noteDithering(const RoomView &view) {
  bool back_again = view.hero_position == two_steps_ago && !(view.hero_position == one_step_ago);
  dithering = back_again ? dithering + 1 : 0;
  if (dithering >= DITHER_STEPS) {
    dithering = 0;
    pressing_on = PRESS_ON_STEPS;
  }
  two_steps_ago = one_step_ago;
  one_step_ago = view.hero_position;
}

// Blocked for a few steps with keys held: search again, then sidestep for a moment.
KeyChoice AutoPlanner::unstick(const RoomView &view, KeyChoice wanted) {
  bool meant_to_move = last_wanted.dx != 0 || last_wanted.dy != 0;
  if (meant_to_move && view.hero_position == last_hero_position && !last_choice.swing) {
    stuck_steps++;
  } else {
    stuck_steps = 0;
  }
  if (stuck_steps < 4) {
    return wanted;
  }
  KeyChoice sidestep;
  int turn = (stuck_steps / 8) % 4;
  const int dxs[] = {0, 0, 1, -1};
  const int dys[] = {1, -1, 0, 0};
  sidestep.dx = wanted.dx != 0 ? dxs[turn] : dxs[(turn + 2) % 4];
  sidestep.dy = wanted.dx != 0 ? dys[turn] : dys[(turn + 2) % 4];
  if (stuck_steps > 40) {
    stuck_steps = 0;
  }
  return sidestep;
}

// No blade of the hero's on screen, and the hero has rested from its last swing.
bool AutoPlanner::canSwing(const RoomView &view) const {
  return !view.sword_out && step - last_swing_step >= SWING_COOLDOWN;
}

bool AutoPlanner::inSwingReach(const RoomView &view, const SeenObject &monster) const {
  tq::Vector d = monster.position - view.hero_position;
  float half_height = monster.box.getVertical() / 2 + BLADE_HALF_HEIGHT;
  if (std::fabs(d.getY()) > half_height - 0.5f) {
    return false;
  }
  float near_edge = std::fabs(d.getX()) - monster.box.getHorizontal() / 2;
  float far_edge = std::fabs(d.getX()) + monster.box.getHorizontal() / 2;
  float reach = power_steps > 0 ? POWERED_REACH : BLADE_FAR;
  return far_edge >= BLADE_NEAR + 0.5f && near_edge <= reach - 0.5f;
}

// An upward or downward blade: one cell wide, a cell to the side the hero faces, from 1.5 to 4.5
// rows above or below the hero's middle.
bool AutoPlanner::inDownSwingReach(const RoomView &view, const SeenObject &monster) const {
  tq::Vector d = monster.position - view.hero_position;
  float toward = d.getY() > 0 ? 1.0f : -1.0f;
  float across = std::fabs(d.getX() - toward * VERTICAL_BLADE_SIDE);
  float down = std::fabs(d.getY());
  float half_height = monster.box.getVertical() / 2;
  return across <= monster.box.getHorizontal() / 2 &&
         down - half_height <= VERTICAL_BLADE_FAR - 0.5f &&
         down + half_height >= VERTICAL_BLADE_NEAR + 0.5f;
}

const SeenObject *AutoPlanner::nearestMonster(const RoomView &view) const {
  const SeenObject *p_nearest = nullptr;
  float nearest = std::numeric_limits<float>::max();
  for (const SeenObject &monster : view.monsters) {
    float steps = stepsBetween(view.hero_position, monster.position);
    if (steps < nearest) {
      nearest = steps;
      p_nearest = &monster;
    }
  }
  return p_nearest;
}

tq::Vector AutoPlanner::motionOf(const SeenObject &monster) const {
  auto found = motion.find(monster.id);
  return found == motion.end() ? tq::Vector(0, 0) : found->second;
}
