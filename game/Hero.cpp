#include "Hero.h"

#include "graphics/Animation.h"
#include "Dungeon.h"
#include "core/EventCollision.h"
#include "core/EventKeyboard.h"
#include "core/EventOut.h"
#include "core/EventStep.h"
#include "core/EventView.h"
#include "GameOver.h"
#include "Room.h"
#include "graphics/Sprite.h"
#include "Sword.h"
#include "world/WorldManager.h"
#include "globals.h"
#include "resources.h"
#include "rooms.h"

namespace {

const int SWING_COOLDOWN = 16;
const int POWER_STEPS = 300;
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

} // namespace

Hero::Hero()
    : move_step(0, 0), facing(0, 1), fire(false), fire_cooldown(0), move_speed(0.5f, 0.25f),
      health(5), max_health(5), invulnerable_countdown(0), invulnerable_steps(30),
      power_countdown(0), exit_direction(1, 0) {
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
  if (action == tq::KEY_PRESSED) {
    if (key == tq::Keyboard::SPACE && fire_cooldown <= 0) {
      fire = true;
    }
    return;
  }
  if (action != tq::KEY_DOWN) {
    return;
  }
  switch (key) {
  case tq::Keyboard::LEFT_ARROW:
  case tq::Keyboard::A:
    move_step += tq::Vector(-move_speed.getX(), 0);
    break;
  case tq::Keyboard::RIGHT_ARROW:
  case tq::Keyboard::D:
    move_step += tq::Vector(move_speed.getX(), 0);
    break;
  case tq::Keyboard::UP_ARROW:
  case tq::Keyboard::W:
    move_step += tq::Vector(0, -move_speed.getY());
    break;
  case tq::Keyboard::DOWN_ARROW:
  case tq::Keyboard::S:
    move_step += tq::Vector(0, move_speed.getY());
    break;
  default:
    break;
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
  } else {
    setVelocity(move_step);
  }
  animateWhileMoving();
  if (fire) {
    attack(false);
    if (power_countdown > 0) {
      attack(true);
      playSound("spacey");
    }
  }
  move_step = tq::Vector(0, 0);
}

// The colour belongs to the shared sprite, so the hero is drawn red on odd steps of its
// invulnerable time and green otherwise.
void Hero::flash() {
  tq::Sprite *p_sprite = getAnimation().getSprite();
  if (p_sprite) {
    p_sprite->setColor(invulnerable_countdown % 2 != 0 ? tq::RED : tq::GREEN);
  }
}

// The sprite walks only while the hero moves; standing still freezes it on its current frame.
void Hero::animateWhileMoving() {
  tq::Animation animation = getAnimation();
  if (getVelocity() != tq::Vector(0, 0)) {
    facing = getVelocity();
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
  tq::Vector reach = d;
  reach.scale(5);
  p_sword->setPosition(getPosition() + reach + tq::Vector(d.getY(), -3 * d.getY()));
  fire = false;
  fire_cooldown = SWING_COOLDOWN;
  setVelocity(tq::Vector(0, 0));
}

void Hero::handleCollision(const tq::EventCollision *p_collision) {
  if (eitherHasType(p_collision, "Monster")) {
    takeHit();
  } else if (eitherHasType(p_collision, "Heart")) {
    pickUpHeart(objectOfType(p_collision, "Heart"));
  } else if (eitherHasType(p_collision, "Powerup")) {
    pickUpPowerup(objectOfType(p_collision, "Powerup"));
  }
}

void Hero::takeHit() {
  if (invulnerable_countdown > 0) {
    return;
  }
  health--;
  invulnerable_countdown = invulnerable_steps;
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
}
