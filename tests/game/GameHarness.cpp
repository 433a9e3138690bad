/*
 * Builds a scratch game folder, starts the engine headless and drives it from tests. The
 * constructor writes sprite and sound files for SMALL data, writes the configuration, points the
 * engine's environment variables at it, changes the working directory and starts up. The
 * destructor shuts the engine down and restores the directory. Tests send key events through the
 * input manager, advance the world with step, and inspect the objects and the log.
 */
#include "GameHarness.h"

#include <filesystem>
#include <unistd.h>

#include "Dungeon.h"
#include "Title.h"
#include "core/EventStep.h"
#include "core/LogManager.h"
#include "core/ObjectListIterator.h"
#include "globals.h"
#include "input/InputManager.h"
#include "loop/GameManager.h"
#include "resources.h"
#include "world/Object.h"
#include "world/WorldManager.h"

using testing_support::writeFile;

namespace {

// A one-cell, one-frame sprite; the hero gets two frames so that its animation can run.
std::string spriteText(const std::string &label) {
  // Only the hero's sprite has two frames, a then b; every other label gets the single frame x.
  bool is_hero = label == "hero";
  std::string text = "<HEADER>\nframes " + std::string(is_hero ? "2" : "1") +
                     "\nwidth 1\nheight 1\ncolor white\nslowdown 2\n</HEADER>\n<BODY>\n";
  text += is_hero ? "a\nend\nb\nend\n" : "x\nend\n";
  return text + "</BODY>\n<FOOTER>\nversion 1\n</FOOTER>\n";
}

// Appends the low size bytes of value, least significant first: 0x1234 with size 2 appends 0x34,
// then 0x12.
void littleEndian(std::string &bytes, unsigned value, int size) {
  for (int i = 0; i < size; i++) {
    bytes += static_cast<char>((value >> (8 * i)) & 0xff);
  }
}

// Writes a sprite for each label in spriteLabels and a silent sound for each label in soundLabels,
// plus the background music, under the file names the game looks for.
void makeGameData(const std::string &root) {
  std::filesystem::create_directories(root + "/sprites");
  std::filesystem::create_directories(root + "/sounds");
  for (const std::string &label : spriteLabels()) {
    writeFile(root + "/sprites/" + label + "-spr.txt", spriteText(label));
  }
  for (const std::string &label : soundLabels()) {
    writeFile(root + "/sounds/" + label + "-snd.wav", silentWav());
  }
  writeFile(root + "/sounds/background-msc.wav", silentWav());
}

} // namespace

std::string silentWav() {
  const unsigned rate = 8000;
  const unsigned samples = 800;
  const unsigned data_size = samples * 2;
  std::string bytes = "RIFF";
  // The RIFF size counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk and 8
  // for the data header, so 36 + 1600 here.
  littleEndian(bytes, 36 + data_size, 4);
  bytes += "WAVEfmt ";
  littleEndian(bytes, 16, 4);
  littleEndian(bytes, 1, 2); // PCM
  littleEndian(bytes, 1, 2); // mono
  littleEndian(bytes, rate, 4);
  // Byte rate for 16-bit mono is two bytes per sample, 16000 at 8000 Hz; the next two fields are
  // the block alignment and the bits per sample.
  littleEndian(bytes, rate * 2, 4);
  littleEndian(bytes, 2, 2);
  littleEndian(bytes, 16, 2);
  bytes += "data";
  littleEndian(bytes, data_size, 4);
  bytes += std::string(data_size, '\0');
  return bytes;
}

GameHarness::GameHarness(GameData data)
    : previous_directory(std::filesystem::current_path()), steps(0) {
  if (data == GameData::SMALL) {
    makeGameData(dir.path());
  }
  writeFile(dir.file("config.txt"), "headless:true,\nframe_time:0,\nrandom_seed:-1,\n" +
                                        testing_support::sceneGraphEntry());
  // Both variables are set before startUp so that the engine started below sees this configuration
  // and log path.
  config_env =
      std::make_unique<testing_support::ScopedEnv>("TARQUEL_CONFIG", dir.file("config.txt"));
  log_env = std::make_unique<testing_support::ScopedEnv>("TARQUEL_LOG", dir.file("game.log"));
  // The game reads its data relative to the working directory.
  std::filesystem::current_path(data == GameData::SMALL ? dir.path() : TQ_SOURCE_DIR);
  start_result = tq::GameManager::getInstance().startUp();
  // Resources load only after a successful start; started() exposes the result so tests can stop
  // early.
  if (start_result == 0) {
    loadResources();
  }
}

GameHarness::~GameHarness() {
  tq::GameManager::getInstance().shutDown();
  delete dungeon;
  std::filesystem::current_path(previous_directory);
}

std::string GameHarness::logText() const {
  return testing_support::readFile(dir.file("game.log"));
}

void GameHarness::key(tq::Keyboard::Key key, tq::EventKeyboardAction action) {
  tq::EventKeyboard keyboard;
  keyboard.setKey(key);
  keyboard.setKeyboardAction(action);
  tq::InputManager::getInstance().onEvent(&keyboard);
}

void GameHarness::step(int count) {
  for (int i = 0; i < count; i++) {
    // Each step event carries the number of steps taken before it, so the first is numbered 0; the
    // world update then follows, as in the loop.
    tq::EventStep step_event(steps);
    tq::GameManager::getInstance().onEvent(&step_event);
    tq::WorldManager::getInstance().update();
    steps++;
  }
}

void GameHarness::startGame() {
  // The Space press and the step after it let the title start the game.
  new Title();
  press(tq::Keyboard::SPACE);
  step();
}

void GameHarness::recordSounds() {
  // Flushing keeps the log file up to date, because timesPlayed reads the file from disk, not the
  // logger.
  tq::LogManager::getInstance().setFlush(true);
  tq::LogManager::getInstance().setLogLevel(5);
}

int GameHarness::timesPlayed(const std::string &label) const {
  std::string log = logText();
  std::string needle = "Looking for sound '" + label + "'";
  int count = 0;
  // Counts every occurrence in the whole log file; resuming at at + 1 finds each lookup once, so
  // two lookups of 'victory' give 2.
  for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) {
    count++;
  }
  return count;
}

tq::ObjectList GameHarness::allObjects() const {
  return tq::WorldManager::getInstance().getAllObjects(true);
}

int GameHarness::countOfType(const std::string &type) const {
  tq::ObjectList objects = allObjects();
  int count = 0;
  for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    count += it.currentObject()->getType() == type ? 1 : 0;
  }
  return count;
}

tq::Object *GameHarness::firstOfType(const std::string &type) const {
  tq::ObjectList objects = allObjects();
  for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    // Returns the first match in the world's list order, or nullptr when no object has that type.
    if (it.currentObject()->getType() == type) {
      return it.currentObject();
    }
  }
  return nullptr;
}
