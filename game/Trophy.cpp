/*
 * The trophy claims every collision it is sent, but only one involving the hero ends the game.
 */
#include "Trophy.h"

#include "core/EventCollision.h"
#include "GameOver.h"
#include "world/WorldManager.h"
#include "resources.h"

Trophy::Trophy() {
  setSprite("trophy");
  setType("Trophy");
  setSolidness(tq::SOFT);
}

int Trophy::eventHandler(const tq::Event *p_event) {
  if (p_event->getType() != tq::COLLISION_EVENT) {
    return 0;
  }
  auto p_collision = static_cast<const tq::EventCollision *>(p_event);
  tq::Object *p_o1 = p_collision->getObject1();
  tq::Object *p_o2 = p_collision->getObject2();
  // Collisions with any other object are answered with 1 and otherwise ignored.
  if (p_o1->getType() != "Hero" && p_o2->getType() != "Hero") {
    return 1;
  }
  tq::WorldManager &world_manager = tq::WorldManager::getInstance();
  // Both objects are marked, so the trophy and the hero leave the world together whichever came
  // first in the event.
  world_manager.markForDelete(p_o1);
  world_manager.markForDelete(p_o2);
  new GameOver(true);
  playSound("victory");
  return 1;
}
