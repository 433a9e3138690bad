/*
 * Turns a pressed Q into the end of the game loop by setting the game manager's game-over flag;
 * any other event is left for other handlers.
 */
#include "quit.h"

#include "core/EventKeyboard.h"
#include "loop/GameManager.h"

bool quitOnQ(const tq::Event *p_event) {
  if (p_event->getType() != tq::KEYBOARD_EVENT) {
    return false;
  }
  auto p_keyboard = static_cast<const tq::EventKeyboard *>(p_event);
  if (p_keyboard->getKey() != tq::Keyboard::Q ||
      p_keyboard->getKeyboardAction() != tq::KEY_PRESSED) {
    return false;
  }
  tq::GameManager::getInstance().setGameOver(true);
  return true;
}
