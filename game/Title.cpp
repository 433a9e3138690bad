#include "Title.h"

#include "Dungeon.h"
#include "core/EventKeyboard.h"
#include "Hero.h"
#include "Pause.h"
#include "audio/Music.h"
#include "graphics/ResourceManager.h"
#include "graphics/ViewObject.h"
#include "world/WorldManager.h"
#include "globals.h"
#include "rooms.h"
#include "screen.h"

Title::Title() : started(false) {
  setSprite("title");
  setType("Title");
  setSolidness(tq::SPECTRAL);
  setPosition(middleOfView());
  registerInterest(tq::KEYBOARD_EVENT);
}

int Title::eventHandler(const tq::Event *p_event) {
  // Keyboard events keep arriving until the room building has removed the title.
  if (started || p_event->getType() != tq::KEYBOARD_EVENT) {
    return 0;
  }
  startGame();
  return 1;
}

void Title::startGame() {
  tq::WorldManager &world_manager = tq::WorldManager::getInstance();
  world_manager.setBoundary(roomBoundary());
  world_manager.setViewSlack(tq::Vector(0.1f, 0.1f));
  dungeon = new Dungeon();
  hero = new Hero();
  populateRoom();
  world_manager.setViewFollowing(hero);
  tq::ViewObject *p_health = new tq::ViewObject();
  p_health->setValue(hero->getHealth());
  p_health->setLocation(tq::TOP_LEFT);
  p_health->setViewString("Health");
  new Pause();
  started = true;
  tq::Music *p_music = tq::ResourceManager::getInstance().getMusic("background");
  if (p_music) {
    p_music->play(true);
  }
}
