/*
 * Each step the harpy looks up the hero and, when it is closer than 22, flies straight at it at
 * 0.22 per step; otherwise it stays where it is.
 */
#include "Harpy.h"

#include "Hero.h"
#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "world/WorldManager.h"

namespace {

const float SIGHT_RANGE = 22;
const float FLY_SPEED = 0.22f;

// The one hero of the world, or null when there is none (after its death, for instance).
const Hero *findHero() {
  const tq::ObjectList heroes = tq::WorldManager::getInstance().objectsOfType("Hero");
  tq::ObjectListIterator it(&heroes);
  for (it.first(); !it.isDone(); it.next()) {
    // The list is checked by type again, and the first match is taken.
    if (it.currentObject()->getType() == "Hero")
      return dynamic_cast<const Hero *>(it.currentObject());
  }
  return nullptr;
}

} // namespace

Harpy::Harpy() {
  sprite_name = "harpy";
  hurt_sprite_name = "harpy-hurt";
  setSprite("harpy");
}

void Harpy::move() {
  tq::Vector velocity;
  const Hero *p_hero = findHero();
  if (p_hero) {
    tq::Vector towards = p_hero->getPosition() - getPosition();
    // A hero 10 across and 0 down is in sight: normalizing gives (1, 0), scaling gives (0.22, 0).
    if (towards.getMagnitude() < SIGHT_RANGE) {
      towards.normalize();
      towards.scale(FLY_SPEED);
      velocity = towards;
    }
  }
  setVelocity(velocity);
}
