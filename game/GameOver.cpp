#include "GameOver.h"

#include "core/EventStep.h"
#include "core/GameManager.h"
#include "audio/Music.h"
#include "graphics/ResourceManager.h"
#include "screen.h"

namespace {
const int GAME_OVER_STEPS = 180;
} // namespace

GameOver::GameOver(bool won) : countdown(GAME_OVER_STEPS) {
  setSprite(won ? "you-win" : "you-died");
  setType("GameOver");
  setSolidness(tq::SPECTRAL);
  registerInterest(tq::STEP_EVENT);
  // Drawn above the objects of the room, which stand at altitude 2.
  setAltitude(3);
  setPosition(middleOfView());
  tq::Music *p_music = tq::ResourceManager::getInstance().getMusic("background");
  if (p_music) {
    p_music->stop();
  }
}

int GameOver::eventHandler(const tq::Event *p_event) {
  if (p_event->getType() != tq::STEP_EVENT) {
    return 0;
  }
  countdown--;
  if (countdown > 0) {
    return 0;
  }
  tq::GameManager::getInstance().setGameOver(true);
  return 1;
}
