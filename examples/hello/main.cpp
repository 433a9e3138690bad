// Hello: the smallest complete Tarquel game. The arrow keys fly a saucer (a tap moves it a step),
// Space beeps and scores a point on the score display, Escape (or closing the window) quits.
// Run it from the folder that holds tq-config.txt, sprites/ and sounds/; `hello STEPS` quits by
// itself after that many steps.
#include <cstdlib>
#include <string>

#include <tarquel/tarquel.h>

namespace {

const std::string SCORE_TAG = "Score";

// The player's saucer. An arrow key pressed or held in a step steers it that step: a tap quicker
// than a step sends only its press and release, a held key a press and then a held event every
// step. The step event turns the step's steering into the velocity the world manager moves it by.
class Saucer : public tq::Object {
public:
  Saucer() {
    setType("Saucer");
    setSprite("saucer");
    setPosition(tq::Vector(40, 12));
    registerInterest(tq::KEYBOARD_EVENT);
    registerInterest(tq::STEP_EVENT);
  }

  int eventHandler(const tq::Event *p_event) override {
    if (p_event->getType() == tq::KEYBOARD_EVENT) {
      handleKey(static_cast<const tq::EventKeyboard *>(p_event));
      return 1;
    }
    if (p_event->getType() == tq::STEP_EVENT) {
      fly();
      return 1;
    }
    return 0;
  }

private:
  void handleKey(const tq::EventKeyboard *p_key) {
    const tq::EventKeyboardAction action = p_key->getKeyboardAction();
    if (action == tq::KEY_PRESSED && p_key->getKey() == tq::Keyboard::SPACE)
      beep();
    if (action == tq::KEY_PRESSED && p_key->getKey() == tq::Keyboard::ESCAPE)
      tq::GameManager::getInstance().setGameOver();
    if (action == tq::KEY_PRESSED || action == tq::KEY_DOWN)
      steer(p_key->getKey());
  }

  // A key both pressed and held in one step steers once: the step's thrust has one value per
  // direction, not a sum.
  void steer(tq::Keyboard::Key key) {
    // Cells are about twice as tall as they are wide, so vertical moves are half as long.
    switch (key) {
    case tq::Keyboard::LEFT_ARROW:
      thrust.setX(-1);
      break;
    case tq::Keyboard::RIGHT_ARROW:
      thrust.setX(1);
      break;
    case tq::Keyboard::UP_ARROW:
      thrust.setY(-0.5f);
      break;
    case tq::Keyboard::DOWN_ARROW:
      thrust.setY(0.5f);
      break;
    default:
      break;
    }
  }

  // Stays inside the window: a move that would leave the world is not made.
  void fly() {
    setVelocity(thrust);
    thrust = tq::Vector();
    tq::Box world = tq::WorldManager::getInstance().getBoundary();
    if (!tq::boxContainsPosition(world, predictPosition()))
      setVelocity(tq::Vector());
  }

  void beep() {
    tq::Sound *p_sound = tq::ResourceManager::getInstance().getSound("beep");
    if (p_sound)
      p_sound->play(false);
    // A view event reaches every view object whose label is its tag; true adds to the value.
    tq::EventView score_point(SCORE_TAG, 1, true);
    tq::WorldManager::getInstance().onEvent(&score_point);
    score++;
    tq::LogManager::getInstance().writeLog("Saucer: beep! Score %d", score);
  }

  tq::Vector thrust;
  int score = 0;
};

// Ends the game after a given number of steps, for runs without a player.
class StepLimit : public tq::Object {
public:
  explicit StepLimit(int steps) : steps_left(steps) {
    setSolidness(tq::SPECTRAL);
    registerInterest(tq::STEP_EVENT);
  }

  int eventHandler(const tq::Event *p_event) override {
    if (p_event->getType() != tq::STEP_EVENT)
      return 0;
    if (--steps_left <= 0)
      tq::GameManager::getInstance().setGameOver();
    return 1;
  }

private:
  int steps_left;
};

void loadResources() {
  tq::ResourceManager &resource_manager = tq::ResourceManager::getInstance();
  resource_manager.loadSprite("sprites/saucer-spr.txt", "saucer");
  resource_manager.loadSound("sounds/beep.wav", "beep");
}

void populateWorld() {
  new Saucer;
  tq::ViewObject *p_score = new tq::ViewObject;
  p_score->setViewString(SCORE_TAG);
  p_score->setLocation(tq::TOP_RIGHT);
  p_score->setColor(tq::YELLOW);
  // A label without a value or a frame: a line of help.
  tq::ViewObject *p_help = new tq::ViewObject;
  p_help->setViewString("Arrows fly, Space beeps, Escape quits");
  p_help->setDrawValue(false);
  p_help->setBorder(false);
  p_help->setLocation(tq::BOTTOM_CENTER);
}

} // namespace

int main(int argc, char *argv[]) {
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  if (game_manager.startUp() != 0) {
    tq::LogManager::getInstance().writeLog("Error starting game manager!");
    game_manager.shutDown();
    return 1;
  }
  loadResources();
  populateWorld();
  if (argc > 1)
    new StepLimit(std::atoi(argv[1]));
  game_manager.run();
  game_manager.shutDown();
  return 0;
}
