#include "Hero.h"

#include "Dungeon.h"
#include "GameOver.h"
#include "Room.h"
#include "Sword.h"
#include "core/EventCollision.h"
#include "core/EventKeyboard.h"
#include "core/EventOut.h"
#include "core/EventStep.h"
#include "core/EventView.h"
#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "globals.h"
#include "graphics/Animation.h"
#include "graphics/Sprite.h"
#include "resources.h"
#include "rooms.h"
#include "world/WorldManager.h"

namespace {

const int SWING_COOLDOWN = 16;
// The hero stands still while its blade is out, from the swing's own step on.
const int SWING_HOLD = SWORD_STEPS - 1;
// On entering a room the hero stays at the door for a moment, so that held keys do not carry it
// into the room before the player has seen it.
const int ENTRY_HOLD = 15;
const int POWER_STEPS = 300;
const int INVULNERABLE_STEPS = 36;
// The hurt hero blinks red and green in spells of this many steps.
const int BLINK_STEPS = 12;
// A third of a second at the game's 33 ms step: no colour is shown for less.
const int MIN_COLOUR_STEPS = 11;
// The push away from a monster that hurt the hero: cells per step across and down (a cell is
// twice as tall as it is wide), for this many steps.
const tq::Vector KNOCK_BACK_SPEED(1.0f, 0.5f);
const int KNOCK_BACK_STEPS = 6;
const std::string HEALTH_TAG = "Health";

bool eitherHasType(const tq::EventCollision *p_collision, const std::string &type) {
  return p_collision->getObject1()->getType() == type ||
         p_collision->getObject2()->getType() == type;
}

// The object of that type in the collision: the first one if it has the type, else the second.
tq::Object *objectOfType(const tq::EventCollision *p_collision, const std::string &type) {
  tq::Object *p_o1 = p_collision->getObject1();
  return p_o1->getType() == type ? p_o1 : p_collision->getObject2();
}

bool isWall(const tq::Object *p_o) {
  return p_o->getSolidness() == tq::HARD && (p_o->getType() == "Block" || p_o->getType() == "Door");
}

bool isZero(tq::Vector v) {
  return v == tq::Vector(0, 0);
}

} // namespace

Hero::Hero()
    : move_step(0, 0), tap_step(0, 0), facing(0, 1), fire(false), fire_cooldown(0), move_hold(0),
      move_speed(0.5f, 0.25f), health(5), max_health(5), invulnerable_countdown(0),
      invulnerable_steps(INVULNERABLE_STEPS), knock_back_countdown(0), knock_back(0, 0),
      colour_steps(MIN_COLOUR_STEPS), power_countdown(0), exit_direction(1, 0) {
  setType("Hero");
  setSprite("hero");
  setSolidness(tq::HARD);
  setPosition(tq::Vector(ROOM_WIDTH / 2, ROOM_HEIGHT / 2));
  step_start = getPosition();
  registerInterest(tq::KEYBOARD_EVENT);
  registerInterest(tq::STEP_EVENT);
  // Refused by the world manager, which delivers out events without registration.
  registerInterest(tq::OUT_EVENT);
}

Hero::~Hero() {
  if (hero == this) {
    hero = nullptr;
  }
}

int Hero::eventHandler(const tq::Event *p_event) {
  std::string type = p_event->getType();
  if (type == tq::KEYBOARD_EVENT) {
    handleKeyboard(static_cast<const tq::EventKeyboard *>(p_event));
    return 1;
  }
  if (type == tq::STEP_EVENT) {
    handleStep();
    return 1;
  }
  if (type == tq::COLLISION_EVENT) {
    handleCollision(static_cast<const tq::EventCollision *>(p_event));
    return 1;
  }
  if (type == tq::OUT_EVENT) {
    handleOut();
  }
  return 0;
}

void Hero::handleKeyboard(const tq::EventKeyboard *p_keyboard) {
  tq::Keyboard::Key key = p_keyboard->getKey();
  tq::EventKeyboardAction action = p_keyboard->getKeyboardAction();
  if (action == tq::KEY_PRESSED && key == tq::Keyboard::SPACE && fire_cooldown <= 0) {
    fire = true;
  }
  tq::Vector direction;
  switch (key) {
  case tq::Keyboard::LEFT_ARROW:
  case tq::Keyboard::A:
    direction = tq::Vector(-move_speed.getX(), 0);
    break;
  case tq::Keyboard::RIGHT_ARROW:
  case tq::Keyboard::D:
    direction = tq::Vector(move_speed.getX(), 0);
    break;
  case tq::Keyboard::UP_ARROW:
  case tq::Keyboard::W:
    direction = tq::Vector(0, -move_speed.getY());
    break;
  case tq::Keyboard::DOWN_ARROW:
  case tq::Keyboard::S:
    direction = tq::Vector(0, move_speed.getY());
    break;
  default:
    return;
  }
  if (action == tq::KEY_DOWN) {
    move_step += direction;
  } else if (action == tq::KEY_PRESSED) {
    tap_step += direction;
  }
}

void Hero::handleStep() {
  step_start = getPosition();
  flash();
  if (invulnerable_countdown > 0) {
    invulnerable_countdown--;
  }
  if (power_countdown > 0) {
    power_countdown--;
  }
  if (fire_cooldown > 0) {
    fire_cooldown--;
  }
  turn();
  setVelocity(nextVelocity());
  animateWhileMoving();
  if (fire) {
    attack(false);
    if (power_countdown > 0) {
      attack(true);
      playSound("spacey");
    }
  }
  move_step = tq::Vector(0, 0);
  tap_step = tq::Vector(0, 0);
}

// The hurt hero blinks slowly: red, green, red, in spells of BLINK_STEPS, then green again.
void Hero::flash() {
  bool red = invulnerable_countdown > 0 && ((invulnerable_countdown - 1) / BLINK_STEPS) % 2 == 0;
  setColor(red ? tq::RED : tq::GREEN);
}

// The colour belongs to the shared sprite. A change waits until the current colour has been shown
// for MIN_COLOUR_STEPS, so that no sequence of hits makes the hero flicker.
void Hero::setColor(tq::Color color) {
  tq::Sprite *p_sprite = getAnimation().getSprite();
  if (!p_sprite) {
    return;
  }
  colour_steps++;
  if (p_sprite->getColor() != color && colour_steps >= MIN_COLOUR_STEPS) {
    p_sprite->setColor(color);
    colour_steps = 0;
  }
}

// The keys held, or else those tapped, set the direction of the next swing.
void Hero::turn() {
  tq::Vector asked = isZero(move_step) ? tap_step : move_step;
  if (!isZero(asked)) {
    facing = asked;
  }
}

tq::Vector Hero::nextVelocity() {
  if (knock_back_countdown > 0) {
    knock_back_countdown--;
    return slideAlongWalls(knock_back);
  }
  if (move_hold > 0) {
    move_hold--;
    return tq::Vector(0, 0);
  }
  return slideAlongWalls(move_step);
}

// A diagonal move into a wall or a block keeps the part of it that the wall lets through.
tq::Vector Hero::slideAlongWalls(tq::Vector velocity) const {
  if (velocity.getX() == 0 || velocity.getY() == 0 || !isBlockedByWall(velocity)) {
    return velocity;
  }
  tq::Vector across(velocity.getX(), 0);
  if (!isBlockedByWall(across)) {
    return across;
  }
  tq::Vector along(0, velocity.getY());
  if (!isBlockedByWall(along)) {
    return along;
  }
  return velocity;
}

bool Hero::isBlockedByWall(tq::Vector velocity) const {
  tq::ObjectList collisions =
      tq::WorldManager::getInstance().getCollisions(this, getPosition() + velocity);
  for (tq::ObjectListIterator it(&collisions); !it.isDone(); it.next()) {
    if (isWall(it.currentObject())) {
      return true;
    }
  }
  return false;
}

// The sprite walks only while the hero moves; standing still freezes it on its current frame.
void Hero::animateWhileMoving() {
  tq::Animation animation = getAnimation();
  if (!isZero(getVelocity())) {
    if (animation.getSlowdownCount() == -1) {
      animation.setSlowdownCount(0);
    }
  } else {
    animation.setSlowdownCount(-1);
  }
  setAnimation(animation, false);
}

void Hero::attack(bool powered) {
  tq::Vector d = facing;
  // A diagonal facing swings sideways.
  if (d.getX() != 0 && d.getY() != 0) {
    d.setY(0);
  }
  d.normalize();
  Sword *p_sword = new Sword(d, powered);
  // The blade starts clear of the hero: five cells out sideways, three rows up or down beside
  // the hero's middle. A powered blade, which is longer, starts beyond the normal one.
  tq::Vector place = getPosition() + tq::Vector(d.getX() * 5 + d.getY(), d.getY() * 3);
  if (powered) {
    place += tq::Vector(d.getX() * 6, d.getY() * 4);
  }
  p_sword->setPosition(place);
  fire = false;
  fire_cooldown = SWING_COOLDOWN;
  move_hold = SWING_HOLD;
  setVelocity(tq::Vector(0, 0));
}

void Hero::handleCollision(const tq::EventCollision *p_collision) {
  if (eitherHasType(p_collision, "Monster")) {
    takeHit(objectOfType(p_collision, "Monster"));
  } else if (eitherHasType(p_collision, "Heart")) {
    pickUpHeart(objectOfType(p_collision, "Heart"));
  } else if (eitherHasType(p_collision, "Powerup")) {
    pickUpPowerup(objectOfType(p_collision, "Powerup"));
  }
}

// A hit pushes the hero away from the monster, so that a monster walking into it does not stay
// pressed against it.
void Hero::takeHit(const tq::Object *p_monster) {
  if (invulnerable_countdown > 0) {
    return;
  }
  health--;
  invulnerable_countdown = invulnerable_steps;
  tq::Vector away = getPosition() - p_monster->getPosition();
  if (isZero(away)) {
    away = tq::Vector(-facing.getX(), -facing.getY());
  }
  away.normalize();
  knock_back =
      tq::Vector(away.getX() * KNOCK_BACK_SPEED.getX(), away.getY() * KNOCK_BACK_SPEED.getY());
  knock_back_countdown = KNOCK_BACK_STEPS;
  move_hold = 0;
  playSound("player-damage");
  sendHealthChange(-1);
  if (health <= 0) {
    tq::WorldManager::getInstance().markForDelete(this);
    playSound("player-death");
    new GameOver(false);
  }
}

void Hero::pickUpHeart(tq::Object *p_heart) {
  tq::WorldManager::getInstance().markForDelete(p_heart);
  if (health < max_health) {
    health++;
    sendHealthChange(1);
  }
  playSound("health");
}

void Hero::pickUpPowerup(tq::Object *p_powerup) {
  tq::WorldManager::getInstance().markForDelete(p_powerup);
  power_countdown = POWER_STEPS;
  playSound("powerup");
}

void Hero::sendHealthChange(int change) {
  tq::EventView view_event(HEALTH_TAG, change, true);
  tq::WorldManager::getInstance().onEvent(&view_event);
}

void Hero::handleOut() {
  tq::Vector p = getPosition();
  tq::Vector direction;
  if (0 < p.getX() && p.getX() < ROOM_WIDTH) {
    direction = p.getY() < 0 ? tq::Vector(0, -1) : tq::Vector(0, 1);
  } else {
    direction = p.getX() < 0 ? tq::Vector(-1, 0) : tq::Vector(1, 0);
  }
  Room *p_next = nullptr;
  if (dungeon && current_room) {
    p_next = dungeon->getRoom(current_room->x + static_cast<int>(direction.getX()),
                              current_room->y + static_cast<int>(direction.getY()));
  }
  // Doors exist only towards rooms, but a gap between wall pieces could let the hero out
  // anywhere: where no room lies behind that side it stays in this room, back where it stood.
  if (!p_next || !p_next->exists) {
    setPosition(step_start);
    return;
  }
  exit_direction = direction;
  current_room = p_next;
  populateRoom();
  move_hold = ENTRY_HOLD;
  knock_back_countdown = 0;
  setVelocity(tq::Vector(0, 0));
}
