#include "Title.h"

#include "Demo.h"
#include "Dungeon.h"
#include "Hero.h"
#include "MonsterMarkers.h"
#include "Pause.h"
#include "RoomStatus.h"
#include "audio/Music.h"
#include "core/EventKeyboard.h"
#include "core/EventStep.h"
#include "globals.h"
#include "graphics/ResourceManager.h"
#include "loop/GameManager.h"
#include "quit.h"
#include "rooms.h"
#include "screen.h"
#include "settings.h"
#include "world/ViewObject.h"
#include "world/WorldManager.h"

namespace {

// The top line of the screen: the health display from the third column, the room's status after
// it. The row below the top one never holds a wall, whichever part of the room is in view.
const int STATUS_ROW = 1;
const int HEALTH_COLUMN = 2;
const int STATUS_COLUMN = 12;

void showHealth(int health) {
  tq::ViewObject *p_health = new tq::ViewObject();
  p_health->setValue(health);
  p_health->setViewString("Health");
  p_health->setBorder(false);
  // View objects are centred on their position; "Health 5" is eight cells long.
  p_health->setPosition(tq::Vector(HEALTH_COLUMN + 4, STATUS_ROW));
}

bool isPress(const tq::Event *p_event) {
  return static_cast<const tq::EventKeyboard *>(p_event)->getKeyboardAction() == tq::KEY_PRESSED;
}

bool isQ(const tq::Event *p_event) {
  return static_cast<const tq::EventKeyboard *>(p_event)->getKey() == tq::Keyboard::Q;
}

int stepsOfSeconds(int seconds) {
  int frame_time = tq::GameManager::getInstance().getFrameTime();
  return seconds * 1000 / (frame_time > 0 ? frame_time : 1);
}

} // namespace

Title::Title(bool needs_press)
    : started(false), needs_press(needs_press), demo_steps(stepsOfSeconds(demoSeconds())),
      idle_steps(0) {
  setSprite("title");
  setType("Title");
  setSolidness(tq::SPECTRAL);
  setPosition(middleOfView());
  registerInterest(tq::KEYBOARD_EVENT);
  registerInterest(tq::STEP_EVENT);
}

int Title::eventHandler(const tq::Event *p_event) {
  // Events keep arriving until the room building has removed the title.
  if (started) {
    return 0;
  }
  if (p_event->getType() == tq::STEP_EVENT) {
    countIdleStep();
    return 0;
  }
  if (p_event->getType() != tq::KEYBOARD_EVENT) {
    return 0;
  }
  if (quitOnQ(p_event)) {
    return 1;
  }
  if (isQ(p_event) || (needs_press && !isPress(p_event))) {
    return 0;
  }
  startGame();
  return 1;
}

void Title::countIdleStep() {
  idle_steps++;
  if (demo_steps > 0 && idle_steps == demo_steps) {
    tq::WorldManager &world_manager = tq::WorldManager::getInstance();
    new Demo(world_manager.getBoundary(), world_manager.getView());
  }
}

void Title::startGame() {
  tq::WorldManager &world_manager = tq::WorldManager::getInstance();
  // The game before this one was a demo; its rooms go now that its objects are gone.
  delete dungeon;
  world_manager.setBoundary(roomBoundary());
  world_manager.setViewSlack(tq::Vector(0.1f, 0.1f));
  dungeon = new Dungeon();
  hero = new Hero();
  populateRoom();
  world_manager.setViewFollowing(hero);
  showHealth(hero->getHealth());
  new RoomStatus(STATUS_COLUMN, STATUS_ROW);
  new MonsterMarkers();
  new Pause();
  started = true;
  tq::Music *p_music = tq::ResourceManager::getInstance().getMusic("background");
  if (p_music) {
    p_music->play(true);
  }
}
