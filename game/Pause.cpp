#include "Pause.h"

#include "Hero.h"
#include "core/Box.h"
#include "core/EventKeyboard.h"
#include "globals.h"
#include "quit.h"
#include "world/WorldManager.h"

namespace {

const std::string NOTICE = "Paused";

bool isPauseKey(const tq::EventKeyboard *p_keyboard) {
  tq::Keyboard::Key key = p_keyboard->getKey();
  return p_keyboard->getKeyboardAction() == tq::KEY_PRESSED &&
         (key == tq::Keyboard::P || key == tq::Keyboard::ESCAPE);
}

} // namespace

Pause::Pause() {
  setViewString(NOTICE);
  setDrawValue(false);
  setLocation(tq::BOTTOM_CENTER);
  // The frozen world is drawn by this object, so it must come before the other displays, which
  // then stay readable on top of it.
  setAltitude(0);
  setVisible(false);
  registerInterest(tq::KEYBOARD_EVENT);
}

int Pause::eventHandler(const tq::Event *p_event) {
  if (p_event->getType() != tq::KEYBOARD_EVENT) {
    return tq::ViewObject::eventHandler(p_event);
  }
  if (quitOnQ(p_event)) {
    return 1;
  }
  if (!isPauseKey(static_cast<const tq::EventKeyboard *>(p_event))) {
    return 0;
  }
  toggle();
  return 1;
}

int Pause::draw() {
  world.draw();
  return tq::ViewObject::draw();
}

void Pause::toggle() {
  if (world.isFrozen()) {
    world.thaw();
    setVisible(false);
    return;
  }
  // Only a game in play pauses: before the hero exists or once it is gone, the key does nothing.
  if (!hero) {
    return;
  }
  world.freeze();
  placeAwayFromHero();
  setVisible(true);
}

// In the middle of the half of the screen the hero is not in, a quarter of the way from the top
// or bottom: the hero stays in sight, and so does the health display in the top row.
void Pause::placeAwayFromHero() {
  tq::Box view = tq::WorldManager::getInstance().getView();
  float hero_row = hero->getPosition().getY() - view.getCorner().getY();
  float row =
      hero_row < view.getVertical() / 2 ? view.getVertical() * 3 / 4 : view.getVertical() / 4;
  setPosition(tq::Vector(view.getHorizontal() / 2, row));
}
