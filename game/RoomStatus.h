#pragma once
// The line beside the health display: how many monsters are left in the room, "Doors open" once
// the last one is gone (with a short sound at that moment), and the time left of the power-up.
// A view object, so that it stays through room changes; the world manager owns it.
#include <string>

#include "world/ViewObject.h"

struct Room;

class RoomStatus : public tq::ViewObject {
public:
  // Placed in view cells from `column` on `row`, drawn from there to the right.
  RoomStatus(int column, int row);

  // Brings the line up to date on every step; view events as any view object.
  int eventHandler(const tq::Event *p_event) override;
  int draw() override;

  // The text the line shows, as of the last step.
  std::string getText() const { return getViewString(); }

private:
  void update();
  void noticeDoorsOpening();

  // The room and whether it was cleared at the last step.
  const Room *p_last_room = nullptr;
  bool was_cleared = false;
};

// The whole seconds left of a power-up of `steps` steps, at the game loop's step time.
int powerSeconds(int steps);
