#pragma once
// The story of one autoplayed game as the screen told it: the step it began, the rooms the hero
// went through, how it ended and when, and for a lost game the room and the monster that dealt
// the last blow. Fed one look per step.
#include <set>
#include <string>
#include <utility>

struct RoomView;

class PlayTally {
public:
  // One step's look; `hurt_by` is the kind of monster that last hurt the hero.
  void note(const RoomView &view, const std::string &hurt_by);

  // Ends the tally of a game that has gone on too long; it counts as not won.
  void stop() {
    stopped = true;
    over = true;
  }

  bool isOver() const { return over; }
  bool isWon() const { return won; }
  // Steps from the start of play to the end picture (so far, while playing).
  int getSteps() const { return last_step - first_step; }
  int getRoomsVisited() const { return static_cast<int>(rooms.size()); }
  // The room the hero was in last, as grid column and row.
  std::pair<int, int> getLastRoom() const { return last_room; }
  std::string getKilledBy() const { return killed_by; }
  // One line: "won: 5230 steps, 9 rooms visited"; for a loss also what killed the hero and where;
  // "unfinished: ..." for a game stopped with the hero still playing.
  std::string summary() const;

private:
  bool playing = false;
  bool over = false;
  bool won = false;
  bool stopped = false;
  int step = 0;
  int first_step = 0;
  int last_step = 0;
  std::set<std::pair<int, int>> rooms;
  std::pair<int, int> last_room{-1, -1};
  std::string killed_by;
};
