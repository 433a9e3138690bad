#include "GameOver.h"

#include "Dungeon.h"
#include "Title.h"
#include "audio/Music.h"
#include "core/EventKeyboard.h"
#include "core/EventStep.h"
#include "core/LogManager.h"
#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "globals.h"
#include "graphics/DisplayManager.h"
#include "graphics/ResourceManager.h"
#include "graphics/Sprite.h"
#include "quit.h"
#include "screen.h"
#include "world/WorldManager.h"

const char *const PLAY_AGAIN_PROMPT = "Press Space to play again, Q to quit";

namespace {

// A second at the game's step time: a key pressed in the heat of the last moment of play is not
// taken for an answer.
const int PROMPT_STEPS = 30;
// Rows between the bottom of the picture and the prompt.
const int PROMPT_GAP = 2;

// The one end screen that is taking the game back to the title, if any: of two end screens of
// the same moment, only one does.
GameOver *p_returning = nullptr;

bool isSpacePress(const tq::Event *p_event) {
  if (p_event->getType() != tq::KEYBOARD_EVENT) {
    return false;
  }
  auto p_keyboard = static_cast<const tq::EventKeyboard *>(p_event);
  return p_keyboard->getKey() == tq::Keyboard::SPACE &&
         p_keyboard->getKeyboardAction() == tq::KEY_PRESSED;
}

void markAllBut(const tq::Object *p_kept) {
  tq::WorldManager &world_manager = tq::WorldManager::getInstance();
  tq::ObjectList objects = world_manager.getAllObjects(true);
  for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    if (it.currentObject() != p_kept) {
      world_manager.markForDelete(it.currentObject());
    }
  }
}

} // namespace

GameOver::GameOver(bool won) : countdown(PROMPT_STEPS), answered(false), returning(false) {
  setSprite(won ? "you-win" : "you-died");
  setType("GameOver");
  setSolidness(tq::SPECTRAL);
  registerInterest(tq::STEP_EVENT);
  registerInterest(tq::KEYBOARD_EVENT);
  // Drawn above the objects of the room, which stand at altitude 2.
  setAltitude(3);
  setPosition(middleOfView());
  tq::Music *p_music = tq::ResourceManager::getInstance().getMusic("background");
  if (p_music) {
    p_music->stop();
  }
  // The log says how a game ended and at which step, for bug reports and replays.
  tq::LogManager::getInstance().writeLog("GameOver::GameOver(): The hero %s.",
                                         won ? "won" : "died");
}

GameOver::~GameOver() {
  if (p_returning == this) {
    p_returning = nullptr;
  }
}

int GameOver::eventHandler(const tq::Event *p_event) {
  if (p_event->getType() == tq::STEP_EVENT) {
    if (returning) {
      finishReturn();
      return 1;
    }
    if (answered) {
      beginReturn();
      return 1;
    }
    if (countdown > 0) {
      countdown--;
    }
    return 0;
  }
  if (quitOnQ(p_event)) {
    return 1;
  }
  if (isSpacePress(p_event) && isPromptShown() && !p_returning) {
    p_returning = this;
    answered = true;
    return 1;
  }
  return 0;
}

// Over two steps: the room goes first, at the end of one step; the monsters' deaths leave pick-ups
// and particles behind, which the next step clears with the rest.
void GameOver::beginReturn() {
  returning = true;
  markAllBut(this);
  tq::WorldManager::getInstance().setViewFollowing(nullptr);
}

void GameOver::finishReturn() {
  markAllBut(this);
  delete dungeon;
  dungeon = nullptr;
  current_room = nullptr;
  new Title(true);
  tq::WorldManager::getInstance().markForDelete(this);
}

int GameOver::draw() {
  int result = tq::Object::draw();
  if (!isPromptShown() || answered) {
    return result;
  }
  const tq::Sprite *p_sprite = getAnimation().getSprite();
  float below = p_sprite ? static_cast<float>(p_sprite->getHeight() / 2 + PROMPT_GAP) : PROMPT_GAP;
  return result + tq::DisplayManager::getInstance().drawString(getPosition() + tq::Vector(0, below),
                                                               PLAY_AGAIN_PROMPT,
                                                               tq::CENTER_JUSTIFIED, tq::WHITE);
}
