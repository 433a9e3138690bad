#pragma once
// The "DEMO" sign at the top of the screen while the autoplayer plays a game from the title, and
// the way back to the title: when a key is pressed, or a while after the game has ended. A view
// object, so that it stays through room changes; the world manager owns it.
#include "core/Box.h"
#include "world/ViewObject.h"

class Demo : public tq::ViewObject {
public:
  // Starts the demo: the autoplayer takes the keys. `boundary` and `view` are the title's, put
  // back on the way back to it.
  Demo(tq::Box boundary, tq::Box view);

  // On each step: back to the title when a key was pressed or the end picture has shown long
  // enough. 0 for steps; view events as any view object.
  int eventHandler(const tq::Event *p_event) override;

private:
  void backToTitle();
  void showTitle();

  tq::Box title_boundary;
  tq::Box title_view;
  int end_steps = 0;
  bool leaving = false;
};
