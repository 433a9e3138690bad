/*
 * Feeds recorded events to the input manager step by step, reading the window only to see whether
 * it was closed.
 */
#include "loop/ReplayInput.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include "graphics/DisplayManager.h"
#include "loop/GameManager.h"

namespace tq {

ReplayInput::ReplayInput(const std::vector<RecordedStep> &new_steps) : steps(new_steps) {}

void ReplayInput::collect(std::vector<InputEvent> &events) {
  // On a close, this step gets only the close event and none of its recorded input.
  if (pollWindowClose()) {
    window_closed = true;
    events.push_back(InputEvent::close());
    return;
  }
  const int step = GameManager::getInstance().getStepCount();
  // An entry covers steps from step through last_step, so one entry can serve several steps.
  // Entries that ended before the current step are passed over for good, since the step count only
  // rises.
  while (next < steps.size() && steps[next].last_step < step)
    next++;
  if (next < steps.size() && steps[next].step <= step)
    events.insert(events.end(), steps[next].events.begin(), steps[next].events.end());
}

bool ReplayInput::pollWindowClose() {
  sf::RenderWindow *p_window = DisplayManager::getInstance().getWindow();
  if (!p_window)
    return false;
  bool closed = false;
  sf::Event event;
  while (p_window->pollEvent(event))
    closed = closed || event.type == sf::Event::Closed;
  return closed;
}

} // namespace tq
