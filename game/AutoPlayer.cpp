/*
 * Turns each step's view of the screen into keyboard events. collect first lets go of last step's
 * one-shot press, then handles the title and the wait after the game's end, and otherwise asks the
 * planner for a choice, records it in the tally and emits its keys. Between steps it carries the
 * held arrows and one pressed key, which is released on the next call.
 */
#include "AutoPlayer.h"

#include <algorithm>

#include "RoomView.h"
#include "loop/GameManager.h"

namespace {

// Gives at most one horizontal and one vertical arrow, and none for a zero; dx -1 with dy 1 gives
// LEFT then DOWN.
std::vector<tq::Keyboard::Key> arrowsOf(const KeyChoice &choice) {
  std::vector<tq::Keyboard::Key> arrows;
  if (choice.dx < 0) {
    arrows.push_back(tq::Keyboard::LEFT_ARROW);
  } else if (choice.dx > 0) {
    arrows.push_back(tq::Keyboard::RIGHT_ARROW);
  }
  if (choice.dy < 0) {
    arrows.push_back(tq::Keyboard::UP_ARROW);
  } else if (choice.dy > 0) {
    arrows.push_back(tq::Keyboard::DOWN_ARROW);
  }
  return arrows;
}

bool contains(const std::vector<tq::Keyboard::Key> &keys, tq::Keyboard::Key key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

void AutoPlayer::collect(std::vector<tq::InputEvent> &events) {
  // A Space or Q pressed last step is released here, so each such press lasts one step.
  if (pressed != tq::Keyboard::UNDEFINED_KEY) {
    events.push_back(tq::InputEvent::keyboard(pressed, tq::KEY_RELEASED));
    pressed = tq::Keyboard::UNDEFINED_KEY;
  }
  RoomView view = RoomView::look();
  // The title shows no hero, so arrows are let go and Space starts a game.
  if (view.title_up && !view.p_hero) {
    hold(KeyChoice(), events);
    press(tq::Keyboard::SPACE, events);
    return;
  }
  if (tally.isOver() && quit_after_end > 0) {
    hold(KeyChoice(), events);
    // Q goes out only on the step where the count reaches quit_after_end; with 60 that is the 60th
    // step after the end, once.
    if (++steps_since_end == quit_after_end) {
      press(tq::Keyboard::Q, events);
    }
    return;
  }
  KeyChoice choice = planner.decide(view);
  // Comes after decide, so a hurt that observe noticed this step is already named.
  tally.note(view, planner.getLastHurtBy());
  // Because of !isOver, the limit stops the tally and ends the game only once.
  if (step_limit > 0 && !tally.isOver() && tally.getSteps() >= step_limit) {
    tally.stop();
    tq::GameManager::getInstance().setGameOver(true);
  }
  hold(choice, events);
  // Space follows the arrow events and becomes `pressed`, to be released next step.
  if (choice.swing) {
    press(tq::Keyboard::SPACE, events);
  }
}

void AutoPlayer::press(tq::Keyboard::Key key, std::vector<tq::InputEvent> &events) {
  events.push_back(tq::InputEvent::keyboard(key, tq::KEY_PRESSED));
  pressed = key;
}

// Keys let go of are released and new ones pressed, before every held key reports itself, in the
// order the window reports them.
void AutoPlayer::hold(const KeyChoice &choice, std::vector<tq::InputEvent> &events) {
  std::vector<tq::Keyboard::Key> wanted = arrowsOf(choice);
  for (tq::Keyboard::Key key : held) {
    if (!contains(wanted, key)) {
      events.push_back(tq::InputEvent::keyboard(key, tq::KEY_RELEASED));
    }
  }
  for (tq::Keyboard::Key key : wanted) {
    if (!contains(held, key)) {
      events.push_back(tq::InputEvent::keyboard(key, tq::KEY_PRESSED));
    }
  }
  for (tq::Keyboard::Key key : wanted) {
    events.push_back(tq::InputEvent::keyboard(key, tq::KEY_DOWN));
  }
  // The next step's releases and presses are found by comparing against these arrows.
  held = wanted;
}
