// Winning and losing: the trophy, the game-over screen and the end of the game loop.
#include <gtest/gtest.h>

#include "core/EventCollision.h"
#include "GameHarness.h"
#include "core/GameManager.h"
#include "GameOver.h"
#include "Hero.h"
#include "Room.h"
#include "graphics/Sprite.h"
#include "Trophy.h"
#include "world/WorldManager.h"
#include "globals.h"
#include "rooms.h"

using tq::Vector;

namespace {

class GameOverTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(game.started());
    game.startGame();
  }

  // Makes the current room the trophy room, already cleared of monsters, and builds it.
  void enterTrophyRoom() {
    current_room->is_trophy = true;
    current_room->cleared = true;
    populateRoom();
    game.step();
    populateRoom();
    game.step();
  }

  GameHarness game;
};

} // namespace

TEST_F(GameOverTest, TouchingTheTrophyWinsAndTheLoopEnds180StepsLater) {
  enterTrophyRoom();
  ASSERT_EQ(game.countOfType("Trophy"), 1);
  hero->setPosition(Vector(44, 20));
  game.recordSounds();
  for (int i = 0; i < 20 && game.countOfType("GameOver") == 0; i++) {
    game.hold(tq::Keyboard::RIGHT_ARROW);
    game.step();
  }
  tq::Object *p_game_over = game.firstOfType("GameOver");
  ASSERT_NE(p_game_over, nullptr);
  EXPECT_EQ(p_game_over->getAnimation().getSprite()->getLabel(), "you-win");
  EXPECT_EQ(p_game_over->getAltitude(), 3);
  EXPECT_EQ(p_game_over->getSolidness(), tq::SPECTRAL);
  EXPECT_EQ(hero, nullptr);
  EXPECT_EQ(game.countOfType("Trophy"), 0);
  EXPECT_EQ(game.timesPlayed("victory"), 1);

  tq::GameManager &game_manager = tq::GameManager::getInstance();
  game_manager.run();
  EXPECT_TRUE(game_manager.getGameOver());
  EXPECT_EQ(game_manager.getStepCount(), 180);
}

TEST_F(GameOverTest, TheTrophyIgnoresMonstersAndTheRoomsState) {
  enterTrophyRoom();
  auto p_trophy = static_cast<Trophy *>(game.firstOfType("Trophy"));
  ASSERT_NE(p_trophy, nullptr);
  tq::Object *p_monster = new tq::Object();
  p_monster->setType("Monster");
  tq::EventCollision bump(p_monster, p_trophy, p_trophy->getPosition());
  EXPECT_EQ(p_trophy->eventHandler(&bump), 1);
  EXPECT_EQ(game.countOfType("GameOver"), 0);
  tq::EventCollision from_hero(hero, p_trophy, p_trophy->getPosition());
  current_room->cleared = false;
  EXPECT_EQ(p_trophy->eventHandler(&from_hero), 1);
  EXPECT_EQ(game.countOfType("GameOver"), 1);
  tq::EventCollision again(p_trophy, hero, p_trophy->getPosition());
  EXPECT_EQ(p_trophy->eventHandler(&again), 1);
}

TEST_F(GameOverTest, CountsDownItsOwnStepsAndTheFirstToFinishEndsTheLoop) {
  GameOver *p_first = new GameOver(false);
  EXPECT_EQ(p_first->getCountdown(), 180);
  game.step(50);
  EXPECT_EQ(p_first->getCountdown(), 130);
  GameOver *p_second = new GameOver(true);
  game.step(10);
  EXPECT_EQ(p_second->getCountdown(), 170);
  EXPECT_FALSE(tq::GameManager::getInstance().getGameOver());
  tq::GameManager::getInstance().run();
  EXPECT_EQ(tq::GameManager::getInstance().getStepCount(), 120);
}

TEST_F(GameOverTest, ScreenStandsInTheMiddleOfTheView) {
  hero->setPosition(Vector(80, 30));
  game.step();
  GameOver *p_game_over = new GameOver(false);
  tq::Box view = tq::WorldManager::getInstance().getView();
  EXPECT_EQ(p_game_over->getPosition(),
            view.getCorner() + Vector(view.getHorizontal() / 2, view.getVertical() / 2));
  EXPECT_EQ(p_game_over->getAnimation().getSprite()->getLabel(), "you-died");
}
