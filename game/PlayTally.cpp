/*
 * Steps are counted from the first step fed in, both before play and after the end. So first_step
 * and last_step share one scale: a hero first seen at step 40 and an end picture at step 5270 give
 * 5230 steps. summary turns the recorded state into one line.
 */
#include "PlayTally.h"

#include "Room.h"
#include "RoomView.h"
#include "globals.h"

void PlayTally::note(const RoomView &view, const std::string &hurt_by) {
  // This counts even on steps that return early, so both marks stay on the same clock.
  step++;
  if (over) {
    return;
  }
  if (!playing && view.p_hero) {
    playing = true;
    first_step = step;
  }
  if (!playing) {
    return;
  }
  last_step = step;
  if (current_room) {
    last_room = {current_room->x, current_room->y};
    // Rooms go into a set, so going back into a room does not count it twice.
    rooms.insert(last_room);
  }
  if (view.game_over) {
    over = true;
    won = view.won;
    killed_by = won ? "" : hurt_by;
  }
}

std::string PlayTally::summary() const {
  // A stopped game is reported as unfinished rather than lost, since stop leaves won false.
  std::string outcome = won ? "won" : stopped ? "unfinished" : "lost";
  std::string line = outcome + ": " + std::to_string(getSteps()) + " steps, " +
                     std::to_string(getRoomsVisited()) + " rooms visited";
  if (stopped) {
    line += ", in room (" + std::to_string(last_room.first) + ", " +
            std::to_string(last_room.second) + ")";
  } else if (over && !won) {
    line += ", killed by " + (killed_by.empty() ? std::string("nothing seen") : killed_by) +
            " in room (" + std::to_string(last_room.first) + ", " +
            std::to_string(last_room.second) + ")";
  }
  return line;
}
