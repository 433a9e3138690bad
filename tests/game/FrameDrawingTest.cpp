// The game's own pictures through the display's batched drawing, against the same cells drawn one
// by one: the title, and the first room with its monsters and the health display.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Dungeon.h"
#include "LoggedTest.h"
#include "PlainCellDrawing.h"
#include "TestSupport.h"
#include "Title.h"
#include "WindowTestSupport.h"
#include "core/EventKeyboard.h"
#include "core/EventStep.h"
#include "core/ObjectListIterator.h"
#include "globals.h"
#include "graphics/DisplayManager.h"
#include "input/InputManager.h"
#include "loop/GameManager.h"
#include "resources.h"
#include "world/WorldManager.h"

using testing_support::TempDir;

namespace {

// The game started in a real window with its shipped data.
class GameFrames : public testing_support::LoggedTest {
protected:
  // The config sets frame_time to 0. The working directory moves to the source tree so that the
  // game's relative data paths resolve; it must move before startUp and loadResources.
  void SetUp() override {
    testing_support::writeFile(dir.file("config.txt"),
                               testing_support::fontEntry() + "\nframe_time:0,\n");
    std::filesystem::current_path(TQ_SOURCE_DIR);
    ASSERT_EQ(tq::GameManager::getInstance().startUp(), 0);
    ASSERT_NE(tq::DisplayManager::getInstance().getWindow(), nullptr);
    loadResources();
  }

  void TearDown() override {
    tq::GameManager::getInstance().shutDown();
    // Deleted and nulled so the next test starts with no dungeon in the global.
    delete dungeon;
    dungeon = nullptr;
    std::filesystem::current_path(previous_directory);
  }

  // The world drawn as the game loop draws it, and the cells that drawing queued.
  sf::Image drawWorld(std::vector<tq::CharacterCell> &cells) {
    sf::RenderWindow &window = *tq::DisplayManager::getInstance().getWindow();
    window.clear();
    tq::WorldManager::getInstance().draw();
    // The cells queued by this draw are copied out so the same cells can be redrawn one by one for
    // comparison.
    cells = tq::DisplayManager::getInstance().getQueuedCells();
    return testing_support::screenshot(*tq::DisplayManager::getInstance().getWindow());
  }

  sf::Image drawCellByCell(const std::vector<tq::CharacterCell> &cells) {
    sf::RenderWindow &window = *tq::DisplayManager::getInstance().getWindow();
    window.clear();
    testing_support::PlainCellDrawing().draw(window, cells);
    return testing_support::screenshot(window);
  }

  void expectSameAsCellByCell() {
    std::vector<tq::CharacterCell> cells;
    sf::Image batched = drawWorld(cells);
    // Requiring more than 50 cells keeps an empty frame from making both pictures trivially equal.
    EXPECT_GT(cells.size(), 50u);
    EXPECT_TRUE(testing_support::isSamePicture(batched, drawCellByCell(cells)));
  }

  int countOfType(const std::string &type) const {
    int count = 0;
    tq::ObjectList objects = tq::WorldManager::getInstance().getAllObjects();
    for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next())
      count += it.currentObject()->getType() == type ? 1 : 0;
    return count;
  }

  // Captured when the fixture is constructed, before SetUp changes directory, and restored in
  // TearDown.
  std::string previous_directory = std::filesystem::current_path();
  // Set at construction, so TARQUEL_CONFIG already points at the test config when startUp runs.
  testing_support::ScopedEnv config_file{"TARQUEL_CONFIG", dir.file("config.txt")};
};

TEST_F(GameFrames, TitleAndFirstRoomMatchCellByCellDrawing) {
  new Title();
  expectSameAsCellByCell();

  // A space press followed by three steps, each passed to GameManager and then to
  // WorldManager::update, moves from the title to the first room. Only then do monsters and a
  // ViewObject exist.
  tq::EventKeyboard space;
  space.setKey(tq::Keyboard::SPACE);
  space.setKeyboardAction(tq::KEY_PRESSED);
  tq::InputManager::getInstance().onEvent(&space);
  for (int step = 0; step < 3; step++) {
    tq::EventStep step_event(step);
    tq::GameManager::getInstance().onEvent(&step_event);
    tq::WorldManager::getInstance().update();
  }
  ASSERT_GT(countOfType("Monster"), 0);
  ASSERT_GE(countOfType("ViewObject"), 1);
  expectSameAsCellByCell();
}

} // namespace
