// Winning and losing: the trophy, the end screen with its prompt, playing again from a new title,
// and the quit key on every screen.
#include <gtest/gtest.h>

#include "Dungeon.h"
#include "GameHarness.h"
#include "GameOver.h"
#include "Hero.h"
#include "Pause.h"
#include "Room.h"
#include "Title.h"
#include "Trophy.h"
#include "core/EventCollision.h"
#include "core/ObjectListIterator.h"
#include "globals.h"
#include "graphics/Sprite.h"
#include "loop/GameManager.h"
#include "rooms.h"
#include "world/WorldManager.h"

using tq::Vector;
using tq::Keyboard::Key;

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

  // The hero dies at the hands of monsters: the losing screen, one step old.
  GameOver *lose() {
    while (hero) {
      tq::Object *p_monster = new tq::Object();
      p_monster->setType("Monster");
      p_monster->setSolidness(tq::SPECTRAL);
      p_monster->setPosition(hero->getPosition());
      tq::EventCollision collision(p_monster, hero, hero->getPosition());
      hero->eventHandler(&collision);
      tq::WorldManager::getInstance().markForDelete(p_monster);
      game.step(hero->getHealth() > 0 ? 36 : 1);
    }
    return static_cast<GameOver *>(game.firstOfType("GameOver"));
  }

  void removeMonsters() {
    tq::ObjectList objects = game.allObjects();
    for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
      if (it.currentObject()->getType() == "Monster") {
        tq::WorldManager::getInstance().markForDelete(it.currentObject());
      }
    }
    game.step();
  }

  GameHarness game;
};

} // namespace

TEST_F(GameOverTest, TouchingTheTrophyWins) {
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

// The end screen waits for the player: the prompt comes a second after the end, Space before it
// is not taken, and nothing ends the loop by itself.
TEST_F(GameOverTest, PromptComesAfterASecondAndTheScreenWaits) {
  removeMonsters();
  GameOver *p_game_over = lose();
  ASSERT_NE(p_game_over, nullptr);
  EXPECT_EQ(p_game_over->getAnimation().getSprite()->getLabel(), "you-died");
  EXPECT_FALSE(p_game_over->isPromptShown());
  Dungeon *first_dungeon = dungeon;
  game.press(Key::SPACE);
  game.step(2);
  EXPECT_EQ(game.countOfType("GameOver"), 1) << "Space before the prompt is not an answer";
  EXPECT_EQ(dungeon, first_dungeon);
  game.step(26);
  EXPECT_FALSE(p_game_over->isPromptShown());
  game.step();
  EXPECT_TRUE(p_game_over->isPromptShown());
  game.step(600);
  EXPECT_FALSE(tq::GameManager::getInstance().getGameOver());
  EXPECT_EQ(game.countOfType("GameOver"), 1);
  EXPECT_STREQ(PLAY_AGAIN_PROMPT, "Press Space to play again, Q to quit");
}

// Space on the end screen clears the world and brings back the title; the Space still held from
// that press does not start the next game, a new press does, in a new dungeon.
TEST_F(GameOverTest, SpaceReturnsToTheTitleAndANewPressStartsANewDungeon) {
  ASSERT_GE(monster_count, 2) << "monsters alive at the end die on the way back to the title";
  GameOver *p_game_over = lose();
  ASSERT_NE(p_game_over, nullptr);
  game.step(30);
  ASSERT_TRUE(p_game_over->isPromptShown());
  game.press(Key::SPACE);
  game.step(2);
  EXPECT_EQ(dungeon, nullptr);
  EXPECT_EQ(current_room, nullptr);
  EXPECT_EQ(monster_count, 0);
  tq::ObjectList left = game.allObjects();
  ASSERT_EQ(left.getCount(), 1) << "only the title is left";
  auto p_title = dynamic_cast<Title *>(game.firstOfType("Title"));
  ASSERT_NE(p_title, nullptr);
  for (tq::EventKeyboardAction action : {tq::KEY_DOWN, tq::KEY_RELEASED}) {
    game.key(Key::SPACE, action);
    game.step();
    EXPECT_FALSE(p_title->isStarted());
  }
  game.press(Key::ENTER);
  EXPECT_TRUE(p_title->isStarted());
  game.step();
  ASSERT_NE(dungeon, nullptr);
  EXPECT_NE(hero, nullptr);
  EXPECT_EQ(hero->getHealth(), 5);
  EXPECT_GE(monster_count, 2);
  EXPECT_EQ(game.countOfType("GameOver"), 0);
}

namespace {

struct QuitCase {
  const char *name;
  void (*reach)(GameHarness &game);
};

void PrintTo(const QuitCase &c, std::ostream *out) {
  *out << c.name;
}

class QuitKey : public ::testing::TestWithParam<QuitCase> {};

const QuitCase QUIT_CASES[] = {
    {"Title", [](GameHarness &) { new Title(); }},
    {"Play", [](GameHarness &game) { game.startGame(); }},
    {"Pause",
     [](GameHarness &game) {
       game.startGame();
       game.press(Key::P);
     }},
    {"End",
     [](GameHarness &game) {
       game.startGame();
       new GameOver(true);
       game.step(40);
     }},
};

} // namespace

// Q quits from every screen, pressed only; on the title it does not start a game first.
TEST_P(QuitKey, QPressedQuits) {
  GameHarness game;
  ASSERT_TRUE(game.started());
  GetParam().reach(game);
  Dungeon *before = dungeon;
  for (tq::EventKeyboardAction action : {tq::KEY_DOWN, tq::KEY_RELEASED}) {
    game.key(Key::Q, action);
    EXPECT_FALSE(tq::GameManager::getInstance().getGameOver());
  }
  EXPECT_EQ(dungeon, before) << "Q starts no game";
  game.press(Key::Q);
  EXPECT_TRUE(tq::GameManager::getInstance().getGameOver());
  EXPECT_EQ(dungeon, before);
}

INSTANTIATE_TEST_SUITE_P(Screens, QuitKey, ::testing::ValuesIn(QUIT_CASES),
                         [](const auto &info) { return std::string(info.param.name); });
