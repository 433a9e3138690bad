#include "Monster.h"

#include <cstdlib>

#include "EventUnlock.h"
#include "Heart.h"
#include "Powerup.h"
#include "Sword.h"
#include "core/EventStep.h"
#include "globals.h"
#include "graphics/Sprite.h"
#include "resources.h"
#include "world/WorldManager.h"
#include "world/particles.h"

namespace {

const int HIT_POINTS = 3;
const int HURT_STEPS = 30;
const float DROP_CHANCE = 0.7f;
const float HEART_CHANCE = 0.65f;
const float BURST_SCALE = 3.0f;

bool isSword(const tq::Object *p_o) {
  return p_o->getType() == "Sword";
}

// A uniform draw in [0, 1] over the generator's whole range.
float randomUnit() {
  return static_cast<float>(rand()) / static_cast<float>(RAND_MAX);
}

// A monster whose sprite is not loaded bursts in the effect's own colour.
tq::Color burstColor(const tq::Animation &animation) {
  const tq::Sprite *p_sprite = animation.getSprite();
  return p_sprite ? p_sprite->getColor() : tq::CUSTOM;
}

} // namespace

Drop chooseDrop(float a, float b) {
  if (a >= DROP_CHANCE)
    return Drop::NOTHING;
  return b < HEART_CHANCE ? Drop::HEART : Drop::POWERUP;
}

Monster::Monster()
    : health(HIT_POINTS), hurt_countdown(0), hurt_steps(HURT_STEPS), move_speed(0.5f, 0.25f),
      speed_factor(1) {
  setType("Monster");
  setSolidness(tq::HARD);
  registerInterest(tq::STEP_EVENT);
  // Refused by the world manager, which delivers collisions without registration; asked for all
  // the same so that the monster's interests say what it handles.
  registerInterest(tq::COLLISION_EVENT);
  monster_count++;
}

Monster::~Monster() {
  monster_count--;
  playSound("enemy-death-1");
  // Both draws happen on every death so that the generator advances the same way whatever drops.
  const float a = randomUnit();
  const float b = randomUnit();
  const Drop drop = chooseDrop(a, b);
  if (drop != Drop::NOTHING)
    dropPickup(drop);
  if (monster_count <= 0) {
    EventUnlock unlock;
    tq::WorldManager::getInstance().onEvent(&unlock);
  }
  tq::addParticles(tq::BURST, getPosition(), BURST_SCALE, burstColor(getAnimation()));
}

// The pick-ups give themselves their sprite, type and solidness; the monster only places them.
void Monster::dropPickup(Drop drop) {
  tq::Object *p_pickup = nullptr;
  if (drop == Drop::HEART)
    p_pickup = new Heart;
  else
    p_pickup = new Powerup;
  p_pickup->setPosition(getPosition());
}

int Monster::eventHandler(const tq::Event *p_event) {
  const std::string event_type = p_event->getType();
  if (event_type == tq::STEP_EVENT) {
    step();
    return 0;
  }
  if (event_type == tq::COLLISION_EVENT) {
    hit(static_cast<const tq::EventCollision *>(p_event));
    return 1;
  }
  return 0;
}

void Monster::step() {
  if (hurt_countdown > 0) {
    hurt_countdown--;
    if (hurt_countdown == 0)
      setSprite(sprite_name);
    return;
  }
  move();
}

void Monster::move() {}

int Monster::hit(const tq::EventCollision *p_collision) {
  tq::Object *p_o1 = p_collision->getObject1();
  tq::Object *p_o2 = p_collision->getObject2();
  if (!isSword(p_o1) && !isSword(p_o2))
    return 0;
  // One counted hit per hurt state, so the two swords of a powered swing cost one point.
  if (hurt_countdown > 0)
    return 0;
  health--;
  hurt_countdown = hurt_steps;
  // The hurt picture shows for the whole hurt state, from the hit on: one change of colour each
  // way, however the hits follow each other, and never a flicker.
  setSprite(hurt_sprite_name);
  if (health <= 0)
    tq::WorldManager::getInstance().markForDelete(this);
  const Sword *p_sword = dynamic_cast<const Sword *>(isSword(p_o1) ? p_o1 : p_o2);
  if (p_sword) {
    const tq::Vector swing = p_sword->getSwingDirection();
    setVelocity(tq::Vector(move_speed.getX() * swing.getX(), move_speed.getY() * swing.getY()));
  }
  playSound("explosion");
  return 1;
}
