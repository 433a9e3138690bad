#pragma once
// Runs the game headless inside a test: a scratch folder with small sprites and sounds under the
// game's file names, a configuration without window or frame sleep, the engine started, and the
// loop's work done one step at a time with constructed key events.
#include <memory>
#include <string>

#include "TestSupport.h"
#include "core/EventKeyboard.h"
#include "core/ObjectList.h"

namespace tq {
class Object;
}

// Which sprites and sounds the game loads.
enum class GameData {
  // One-cell sprites and silent sounds made in the scratch folder: simple geometry for exact
  // checks.
  SMALL,
  // The game's own files from the source tree.
  SHIPPED,
};

class GameHarness {
public:
  // Starts the engine and loads the game's resources.
  explicit GameHarness(GameData data = GameData::SMALL);
  // Stops the engine and releases the dungeon.
  ~GameHarness();
  GameHarness(const GameHarness &) = delete;
  GameHarness &operator=(const GameHarness &) = delete;

  bool started() const { return start_result == 0; }
  std::string logText() const;
  const testing_support::TempDir &folder() const { return dir; }

  // Delivers a keyboard event as the input manager would.
  void key(tq::Keyboard::Key key, tq::EventKeyboardAction action);
  // A held key: one KEY_DOWN event, for the step that follows.
  void hold(tq::Keyboard::Key key) { this->key(key, tq::KEY_DOWN); }
  void press(tq::Keyboard::Key key) { this->key(key, tq::KEY_PRESSED); }

  // One step of the loop without drawing or sleeping: the step event, then the world update.
  void step(int count = 1);
  int stepCount() const { return steps; }

  // Puts a title into the world and starts the game from it with a key press.
  void startGame();

  // From now on the log records every sound the game plays (the lookup of its label).
  void recordSounds();
  // How many times the sound of that label has been played since recordSounds.
  int timesPlayed(const std::string &label) const;

  // Every object in the world, active or not.
  tq::ObjectList allObjects() const;
  int countOfType(const std::string &type) const;
  tq::Object *firstOfType(const std::string &type) const;

private:
  testing_support::TempDir dir;
  std::string previous_directory;
  std::unique_ptr<testing_support::ScopedEnv> config_env;
  std::unique_ptr<testing_support::ScopedEnv> log_env;
  int start_result;
  int steps;
};

// The bytes of a short, silent mono WAV file.
std::string silentWav();
