#include "loop/GameManager.h"

#include "loop/FramePacer.h"
#include "loop/RecordReplay.h"

#include "core/Config.h"
#include "core/EventKeyboard.h"
#include "core/EventMouse.h"
#include "core/EventNetwork.h"
#include "core/EventRouter.h"
#include "core/EventStep.h"
#include "core/LogManager.h"
#include "core/platform.h"
#include "graphics/DisplayManager.h"
#include "graphics/ResourceManager.h"
#include "input/InputManager.h"
#include "network/NetworkManager.h"
#include "path/PathManager.h"
#include "world/SceneGraph.h"
#include "world/WorldManager.h"

#include <cstdlib>
#include <ctime>
#include <utility>

namespace tq {

namespace {

// Accepts the waiting clients, then lets whole messages in, pass after pass over the connections,
// until a pass finds none or a fifth of the frame is spent; the rest waits for the next step.
void pollNetwork(const Clock &clock, int frame_time) {
  NetworkManager &network_manager = NetworkManager::getInstance();
  if (network_manager.isServer())
    network_manager.acceptWaiting();
  network_manager.checkConnections();
  int deadline = static_cast<int>(frame_time * 0.2f * 1000) + clock.split();
  while (network_manager.getNumConnections() > 0) {
    bool had_events = false;
    for (int i = 0; i < network_manager.getNumConnections(); i++)
      if (network_manager.genDataEvents(i) > 0)
        had_events = true;
    if (!had_events)
      return;
    if (clock.split() >= deadline) {
      LogManager::getInstance().writeLog("GameManager::run(): Warning! Residual network data.");
      return;
    }
  }
}

// Path finding gets 95 % of what is left of the frame, in whole milliseconds.
int pathBudget(int frame_time, const Clock &clock, const FramePacer &pacer) {
  const int remaining = frame_time * 1000 - clock.split() - pacer.getAdjustTime();
  return static_cast<int>(static_cast<float>(remaining) * 0.95f / 1000.0f);
}

bool isStepEvent(const std::string &event_type) {
  return event_type == STEP_EVENT;
}

bool isInputEvent(const std::string &event_type) {
  return event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT;
}

bool isNetworkEvent(const std::string &event_type) {
  return event_type == NETWORK_EVENT || event_type == KEYBOARD_NETWORK_EVENT ||
         event_type == MOUSE_NETWORK_EVENT || event_type == CUSTOM_NETWORK_EVENT;
}

Manager &gameManager() {
  return GameManager::getInstance();
}

Manager &inputManager() {
  return InputManager::getInstance();
}

Manager &networkManager() {
  return NetworkManager::getInstance();
}

int currentStep() {
  return GameManager::getInstance().getStepCount();
}

bool gameIsOver() {
  return GameManager::getInstance().getGameOver();
}

void endGame() {
  GameManager::getInstance().setGameOver(true);
}

// The layers below ask the loop what only it knows through hooks and routes entered here, before
// main() runs, so that they hold whether or not the game manager has been made yet.
bool enterLoopHooks() {
  addEventRoute({isInputEvent, inputManager});
  addEventRoute({isStepEvent, gameManager});
  addEventRoute({isNetworkEvent, networkManager});
  LogManager::setStepCounter(currentStep);
  SceneGraph::setGameOverQuery(gameIsOver);
  InputManager::setCloseHandler(endGame);
  return true;
}

const bool loop_hooks_entered = enterLoopHooks();

} // namespace

GameManager::GameManager()
    : game_over(false), frame_time(0), step_count(0), time_source(clockMicroseconds),
      sleep(sleepMicroseconds), record_replay(std::make_unique<RecordReplay>()) {
  setType("GameManager");
  frame_time = Config::getInstance().getFrameTime();
}

GameManager::~GameManager() = default;

GameManager &GameManager::getInstance() {
  static GameManager game_manager;
  return game_manager;
}

bool GameManager::isValid(std::string event_type) const {
  return event_type == STEP_EVENT;
}

int GameManager::startUp() {
  LogManager &log_manager = LogManager::getInstance();
  if (isStarted()) {
    log_manager.writeLog("GameManager::startup(): Already started.");
    return 0;
  }
  Config &config = Config::getInstance();
  config.loadConfig("");
  if (log_manager.startUp() != 0) {
    log_manager.writeLog("Error starting log manager!");
    return -1;
  }
  log_manager.writeLog("****************************************************");
  log_manager.writeLog("** Tarquel version %.2f **", TARQUEL_VERSION);
  log_manager.writeLog("** Game engine started **");
  log_manager.writeLog("****************************************************");
  log_manager.writeLog(1, "Log Manager started.");
  // Written before the log had its file, so only on standard error until now.
  if (!config.getReadError().empty())
    log_manager.writeLog("%s", config.getReadError().c_str());
  config.printOut();

  frame_time = config.getFrameTime();
  log_manager.writeLog(5, "GameManager::startUp(): frame time is %d", frame_time);

  // The services start after those they need, in this order: display, input, network (only
  // when networking is configured), resource, world, path. The first failure ends start-up, and
  // shows on standard error too; the display puts its own reason there.
  if (DisplayManager::getInstance().startUp() != 0) {
    log_manager.writeLog("Error starting display manager!");
    return -1;
  }
  log_manager.writeLog(1, "Display manager started.");
  DisplayManager::getInstance().setDisplayFailedHook(
      [this](bool connection_lost) { stopForDisplay(connection_lost); });
  if (InputManager::getInstance().startUp() != 0) {
    writeError("Error starting input manager!");
    return -1;
  }
  log_manager.writeLog(1, "Input manager started.");
  if (config.getNetworking()) {
    if (NetworkManager::getInstance().startUp() != 0) {
      writeError("Error starting network manager!");
      return -1;
    }
    log_manager.writeLog(1, "Network manager started.");
  }
  if (ResourceManager::getInstance().startUp() != 0) {
    writeError("Error starting resource manager!");
    return -1;
  }
  log_manager.writeLog(1, "Resource manager started.");
  WorldManager &world_manager = WorldManager::getInstance();
  if (world_manager.startUp() != 0) {
    writeError("Error starting world manager!");
    return -1;
  }
  log_manager.writeLog(1, "World manager started.");
  if (PathManager::getInstance().startUp() != 0) {
    writeError("Error starting path manager!");
    return -1;
  }
  log_manager.writeLog(1, "Path manager started.");

  // The world and the view start as large as the window, and the view follows with a third of
  // its size as slack.
  const DisplayManager &display_manager = DisplayManager::getInstance();
  const Box window(Vector(0, 0), static_cast<float>(display_manager.getHorizontal()),
                   static_cast<float>(display_manager.getVertical()));
  world_manager.setBoundary(window);
  world_manager.setView(window);
  world_manager.setViewSlack(Vector(1.0f / 3, 1.0f / 3));

  if (record_replay->load() != 0) {
    log_manager.writeLog("Error starting record and replay!");
    return -1;
  }
  const int seed = seedRandom(record_replay->chooseSeed(config.getRandomSeed()));
  if (record_replay->begin(seed) != 0) {
    log_manager.writeLog("Error starting record and replay!");
    return -1;
  }
  if (requestTimerResolution(1) == TIMER_RESOLUTION_REFUSED)
    log_manager.writeLog(
        1, "GameManager()::startUp(): Warning!  timeBeginPeriod() cannot accept 1 msec.");

  game_over = false;
  Manager::startUp();
  log_manager.writeLog(5, "GameManager::startUp(): successfully started.");
  return 0;
}

// 0 seeds from the clock, -1 keeps the generator as the game seeded it, anything else is the seed.
int GameManager::seedRandom(int random_seed) {
  int seed = random_seed;
  if (seed == 0) {
    seed = static_cast<int>(std::time(nullptr));
    std::srand(static_cast<unsigned int>(seed));
  } else if (seed != -1) {
    std::srand(static_cast<unsigned int>(seed));
  }
  LogManager::getInstance().writeLog(10, "GameManager()::startUp(): seed is %d", seed);
  return seed;
}

// The window failed under the game: the loop ends after this step. Without the X server nothing
// can go on, not even the step: the engine stops here, its log complete, and the process ends.
void GameManager::stopForDisplay(bool connection_lost) {
  game_over = true;
  if (!connection_lost)
    return;
  if (isStarted())
    shutDown();
  std::_Exit(1);
}

void GameManager::shutDown() {
  LogManager &log_manager = LogManager::getInstance();
  game_over = true;
  if (releaseTimerResolution(1) == TIMER_RESOLUTION_REFUSED)
    log_manager.writeLog(
        1, "GameManager()::shutDown(): Warning! timeEndPeriod() cannot accept 1 msec.");

  record_replay->end();
  // The services stop in reverse start order: path, world, resource, network (only when
  // networking is configured), input, display.
  PathManager::getInstance().shutDown();
  log_manager.writeLog(1, "Path manager stopped");
  WorldManager::getInstance().shutDown();
  log_manager.writeLog(1, "World manager stopped");
  ResourceManager::getInstance().shutDown();
  log_manager.writeLog(1, "Resource manager stopped");
  if (Config::getInstance().getNetworking()) {
    NetworkManager::getInstance().shutDown();
    log_manager.writeLog(1, "Network manager stopped");
  }
  InputManager::getInstance().shutDown();
  log_manager.writeLog(1, "Input manager stopped");
  DisplayManager::getInstance().shutDown();
  log_manager.writeLog(1, "Display manager stopped");

  log_manager.writeLog("****************************************************");
  log_manager.writeLog("** Game engine stopped **");
  log_manager.shutDown();
  Manager::shutDown();
}

void GameManager::run() {
  Clock clock(time_source);
  FramePacer pacer(frame_time, record_replay->pace(sleep));
  LogManager::getInstance().writeLog(1, "GameManager::run(): starting game loop");
  game_over = false;
  step_count = 0;
  while (!game_over) {
    clock.delta();
    DisplayManager::getInstance().swapBuffers();
    InputManager::getInstance().getInput();
    record_replay->afterInput(step_count);
    EventStep step(step_count);
    onEvent(&step);
    if (Config::getInstance().getNetworking())
      pollNetwork(clock, frame_time);
    WorldManager::getInstance().update();
    WorldManager::getInstance().draw();
    PathManager::getInstance().cycle(pathBudget(frame_time, clock, pacer));
    record_replay->endStep(step_count);
    pacer.sleepOffFrame(clock, step_count);
    step_count++;
  }
  record_replay->finish(step_count);
  LogManager::getInstance().writeLog(1, "GameManager::run(): end of game loop");
}

void GameManager::setGameOver(bool new_game_over) {
  game_over = new_game_over;
}

bool GameManager::getGameOver() const {
  return game_over;
}

int GameManager::getFrameTime() const {
  return frame_time;
}

int GameManager::getStepCount() const {
  return step_count;
}

bool GameManager::getReplayDiverged() const {
  return record_replay->getDiverged();
}

void GameManager::setLoopTiming(TimeSource new_time_source, Sleeper new_sleep) {
  time_source = std::move(new_time_source);
  sleep = std::move(new_sleep);
  PathManager::getInstance().setTimeSource(time_source);
  NetworkManager::getInstance().setTimeSource(time_source);
}

} // namespace tq
