#include "RoomStatus.h"

#include "Hero.h"
#include "Room.h"
#include "core/Config.h"
#include "core/EventStep.h"
#include "globals.h"
#include "graphics/DisplayManager.h"
#include "resources.h"
#include "world/geometry.h"

namespace {

// The game's own step time, for a loop configured to run without one (as the headless tests do).
const int GAME_STEP_MS = 33;

std::string monstersLeft(int count) {
  return "Monsters left: " + std::to_string(count);
}

} // namespace

int powerSeconds(int steps) {
  int step_ms = tq::Config::getInstance().getFrameTime();
  if (step_ms <= 0) {
    step_ms = GAME_STEP_MS;
  }
  return (steps * step_ms + 999) / 1000;
}

RoomStatus::RoomStatus(int column, int row) {
  setBorder(false);
  setDrawValue(false);
  setPosition(tq::Vector(static_cast<float>(column), static_cast<float>(row)));
  registerInterest(tq::STEP_EVENT);
}

int RoomStatus::eventHandler(const tq::Event *p_event) {
  if (p_event->getType() != tq::STEP_EVENT) {
    return tq::ViewObject::eventHandler(p_event);
  }
  noticeDoorsOpening();
  update();
  return 1;
}

// The doors open when the room the hero stands in becomes cleared: entering a room cleared before
// is no news.
void RoomStatus::noticeDoorsOpening() {
  bool cleared = current_room && current_room->cleared;
  if (hero && current_room == p_last_room && cleared && !was_cleared) {
    playSound("doors-open");
  }
  p_last_room = current_room;
  was_cleared = cleared;
}

void RoomStatus::update() {
  std::string text;
  if (hero) {
    text = current_room && current_room->cleared ? "Doors open" : monstersLeft(monster_count);
    if (hero->getPowerCountdown() > 0) {
      text += "   Power: " + std::to_string(powerSeconds(hero->getPowerCountdown())) + " s";
    }
  }
  setViewString(text);
}

int RoomStatus::draw() {
  return tq::DisplayManager::getInstance().drawString(
      tq::viewToWorld(getPosition()), getViewString(), tq::LEFT_JUSTIFIED, getColor());
}
