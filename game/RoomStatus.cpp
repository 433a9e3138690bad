#include "RoomStatus.h"

#include "Hero.h"
#include "core/Config.h"
#include "core/EventStep.h"
#include "globals.h"
#include "graphics/DisplayManager.h"
#include "resources.h"
#include "world/geometry.h"

namespace {

// The game's own step time, for a loop configured to run without one (as the headless tests do).
const int GAME_STEP_MS = 33;

std::string monstersText(int count) {
  return count > 0 ? "Monsters left: " + std::to_string(count) : "Doors open";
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

// Only a count that falls to 0 in the room where it was counted opens doors: leaving a room
// with monsters alive for a cleared one does not.
void RoomStatus::noticeDoorsOpening() {
  if (hero && current_room == p_last_room && last_count > 0 && monster_count <= 0) {
    playSound("doors-open");
  }
  p_last_room = current_room;
  last_count = monster_count;
}

void RoomStatus::update() {
  std::string text;
  if (hero) {
    text = monstersText(monster_count);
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
