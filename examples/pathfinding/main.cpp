// Pathfinding: click a cell and the walker finds its way there around the walls. The search runs
// a little in each step's spare time and ends in a path event; the engine then walks the object
// along the path. Escape (or closing the window) quits.
#include <cstdlib>
#include <string>

#include <tarquel/tarquel.h>

namespace {

// A path event's result when the search reached its goal.
const int PATH_FOUND = 2;

// The cells of a path, start and goal included.
int cellCount(tq::Path path) {
  int count = 0;
  for (; !path.isDone(); path.next())
    count++;
  return count;
}

// The walls, as runs of cells: from (x, y) for a length, across or down.
struct WallRun {
  int x;
  int y;
  int length;
  bool down;
};
const WallRun WALLS[] = {
    {20, 0, 17, true}, {40, 6, 16, true}, {60, 0, 15, true}, {41, 6, 10, false}, {8, 16, 8, false},
};

// One cell of wall: hard, so searches go around it.
class Wall : public tq::Object {
public:
  explicit Wall(tq::Vector position) {
    setType("Wall");
    setSprite("wall");
    setPosition(position);
  }
};

// Marks the cell the walker is heading for; above the walker's trail.
class Goal : public tq::Object {
public:
  Goal() {
    setType("Goal");
    setSprite("goal");
    setSolidness(tq::SPECTRAL);
    setAltitude(3);
    setVisible(false);
  }
};

// Walks to the clicked cell. Spectral: the path already keeps it off the walls, and a diagonal
// step that passes a wall's corner must not stop it.
class Walker : public tq::Object {
public:
  explicit Walker(Goal *p_goal) : p_goal(p_goal) {
    setType("Walker");
    setSprite("walker");
    // A little smaller than its cell: boxes that touch collide, and the cells beside a wall must
    // stay open to the search.
    setBox(tq::Box(tq::Vector(-0.45f, -0.45f), 0.9f, 0.9f));
    setSolidness(tq::SPECTRAL);
    setPosition(tq::Vector(5, 5));
    setSpeed(1);
    registerInterest(tq::MOUSE_EVENT);
    registerInterest(tq::KEYBOARD_EVENT);
    registerInterest(tq::STEP_EVENT);
  }

  int eventHandler(const tq::Event *p_event) override {
    if (p_event->getType() == tq::MOUSE_EVENT) {
      auto p_mouse = static_cast<const tq::EventMouse *>(p_event);
      if (p_mouse->getMouseAction() == tq::CLICKED)
        walkTo(tq::viewToWorld(p_mouse->getMousePosition()));
      return 1;
    }
    if (p_event->getType() == tq::PATH_EVENT) {
      reportPath(static_cast<const tq::EventPath *>(p_event));
      // The base handler sets the path and starts following it.
      return tq::Object::eventHandler(p_event);
    }
    if (p_event->getType() == tq::STEP_EVENT) {
      noticeArrival();
      return 1;
    }
    if (p_event->getType() == tq::KEYBOARD_EVENT) {
      auto p_key = static_cast<const tq::EventKeyboard *>(p_event);
      if (p_key->getKey() == tq::Keyboard::ESCAPE)
        tq::GameManager::getInstance().setGameOver();
      return 1;
    }
    return 0;
  }

  // The cells still ahead as a trail of dots, then the walker itself.
  int draw() override {
    tq::Path ahead = getPath();
    for (; getFollowPath() && !ahead.isDone(); ahead.next())
      tq::DisplayManager::getInstance().drawCh(ahead.getCurrentNode(), '.', tq::GREEN);
    return tq::Object::draw();
  }

private:
  void walkTo(tq::Vector where) {
    // Searches work on whole cells.
    tq::Vector cell(static_cast<float>(static_cast<int>(where.getX())),
                    static_cast<float>(static_cast<int>(where.getY())));
    tq::LogManager &log_manager = tq::LogManager::getInstance();
    if (!tq::WorldManager::getInstance().getCollisions(this, cell).isEmpty()) {
      log_manager.writeLog("Walker: (%.0f, %.0f) is a wall", cell.getX(), cell.getY());
      return;
    }
    if (pathTo(cell) != 0)
      return;
    log_manager.writeLog("Walker: looking for a way to (%.0f, %.0f)", cell.getX(), cell.getY());
    p_goal->setPosition(cell);
    p_goal->setVisible(true);
    walking = true;
  }

  void reportPath(const tq::EventPath *p_path) {
    if (p_path->getResult() == PATH_FOUND) {
      tq::LogManager::getInstance().writeLog("Walker: found a path of %d cells",
                                             cellCount(p_path->getPath()));
      return;
    }
    tq::LogManager::getInstance().writeLog("Walker: no way there");
    walking = false;
    p_goal->setVisible(false);
  }

  // Following ends when the last cell of the path is reached.
  void noticeArrival() {
    if (!walking || getFollowPath() || p_goal->getPosition() != getPosition())
      return;
    walking = false;
    p_goal->setVisible(false);
    tq::LogManager::getInstance().writeLog("Walker: arrived at (%.0f, %.0f)", getPosition().getX(),
                                           getPosition().getY());
  }

  Goal *p_goal;
  bool walking = false;
};

void buildWalls() {
  for (const WallRun &run : WALLS)
    for (int i = 0; i < run.length; i++)
      new Wall(tq::Vector(static_cast<float>(run.x + (run.down ? 0 : i)),
                          static_cast<float>(run.y + (run.down ? i : 0))));
}

void populateWorld() {
  tq::ResourceManager &resource_manager = tq::ResourceManager::getInstance();
  resource_manager.loadSprite("sprites/wall-spr.txt", "wall");
  resource_manager.loadSprite("sprites/walker-spr.txt", "walker");
  resource_manager.loadSprite("sprites/goal-spr.txt", "goal");
  buildWalls();
  new Walker(new Goal);
  tq::ViewObject *p_help = new tq::ViewObject;
  p_help->setViewString("Click a cell: the walker finds its way there. Escape quits.");
  p_help->setDrawValue(false);
  p_help->setBorder(false);
  p_help->setLocation(tq::BOTTOM_CENTER);
}

} // namespace

int main() {
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  if (game_manager.startUp() != 0) {
    tq::LogManager::getInstance().writeLog("Error starting game manager!");
    game_manager.shutDown();
    return 1;
  }
  populateWorld();
  game_manager.run();
  game_manager.shutDown();
  return 0;
}
