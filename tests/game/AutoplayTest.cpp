// The autoplayer: the way through the room graph, its choices in a fight, whole games won
// headless on seeded dungeons through the input manager, the same game for the same seed, and the
// command line that plays one.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AutoPlanner.h"
#include "AutoPlayer.h"
#include "Demon.h"
#include "Dungeon.h"
#include "GameOver.h"
#include "GameHarness.h"
#include "Hero.h"
#include "Powerup.h"
#include "Room.h"
#include "RoomRoute.h"
#include "RoomView.h"
#include "Title.h"
#include "Trophy.h"
#include "autoplay.h"
#include "core/ObjectListIterator.h"
#include "globals.h"
#include "input/InputManager.h"
#include "loop/GameManager.h"
#include "random.h"
#include "rooms.h"
#include "world/WorldManager.h"

namespace {

int alwaysZero() {
  return 0;
}

// A game from the title to its end picture with the autoplayer at the keys, as the game loop
// runs it: input first, then the step. Stops after `limit` steps.
struct AutoplayedGame {
  AutoplayedGame(GameHarness &game, unsigned seed, int limit) {
    std::srand(seed);
    new Title();
    tq::InputManager &input = tq::InputManager::getInstance();
    input.setSource(&player);
    for (int i = 0; i < limit && !player.getTally().isOver(); i++) {
      input.getInput();
      std::vector<tq::InputEvent> sent = input.getStepEvents();
      events.insert(events.end(), sent.begin(), sent.end());
      game.step();
    }
    input.setSource(nullptr);
  }

  AutoPlayer player;
  std::vector<tq::InputEvent> events;
};

// Clears the world after a game, as the end of a run would, so that another can start.
void clearGame(GameHarness &game) {
  tq::WorldManager &world_manager = tq::WorldManager::getInstance();
  tq::ObjectList objects = world_manager.getAllObjects(true);
  for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    world_manager.markForDelete(it.currentObject());
  }
  game.step();
  delete dungeon;
  tq::GameManager::getInstance().setGameOver(false);
}

} // namespace

// With a generator of zeros the rooms fill columns 0 to 4 of rows 3 to 8, the start room is (0, 3)
// and the trophy room (4, 8): every step leads one room nearer, nine in all.
TEST(RoomRoute, EveryStepLeadsOneRoomNearerTheTrophyRoom) {
  setRandomSource(alwaysZero);
  Dungeon layout;
  setRandomSource(nullptr);
  const Room *p_room = current_room;
  ASSERT_NE(p_room, nullptr);
  int moves = 0;
  for (; !p_room->is_trophy && moves < 20; moves++) {
    tq::Vector next = nextRoomTowardsTrophy(layout, *p_room);
    int distance = std::abs(p_room->x - 4) + std::abs(p_room->y - 8);
    p_room = layout.getRoom(p_room->x + static_cast<int>(next.getX()),
                            p_room->y + static_cast<int>(next.getY()));
    ASSERT_NE(p_room, nullptr);
    ASSERT_TRUE(p_room->exists);
    EXPECT_EQ(std::abs(p_room->x - 4) + std::abs(p_room->y - 8), distance - 1);
  }
  EXPECT_EQ(moves, 9);
  EXPECT_EQ(nextRoomTowardsTrophy(layout, *p_room), tq::Vector(0, 0));
}

// The hero in the middle of an empty room with one demon standing still where the table puts it:
// in its row within the blade's reach the autoplayer swings towards it; out of its row it lines
// up; far away it closes in; too near it backs off.
TEST(AutoPlanner, FightsSideOnAtTheBladesLength) {
  struct Case {
    const char *name;
    tq::Vector offset;
    bool swing;
    int dx;
    int dy;
  };
  const Case cases[] = {
      {"in reach to the right", {7, 0}, true, 1, 0},
      {"in reach to the left", {-7, 0.5f}, true, -1, 0},
      {"below, out of its row", {7, 5}, false, 0, 1},
      {"far to the right", {30, 0}, false, 1, 0},
      {"almost touching", {4.5f, 0}, true, 1, 0},
      {"below, in the downward blade's column", {1, 4.5f}, true, 0, 1},
      {"above, in the upward blade's column", {-1, -4.5f}, true, 0, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness game(GameData::SHIPPED);
    ASSERT_TRUE(game.started());
    tq::WorldManager::getInstance().setBoundary(roomBoundary());
    hero = new Hero();
    hero->setPosition(tq::Vector(40, 20));
    Demon *p_demon = new Demon();
    p_demon->setPosition(tq::Vector(40, 20) + c.offset);
    AutoPlanner planner;
    KeyChoice choice = planner.decide(RoomView::look());
    EXPECT_EQ(choice.swing, c.swing);
    EXPECT_EQ(choice.dx, c.dx);
    EXPECT_EQ(choice.dy, c.dy);
  }
}

// A monster within reach is struck on the way to the trophy, and Space waits out the swing's rest:
// a press in those 16 steps would be lost and the held arrow would walk the hero into the monster.
TEST(AutoPlanner, StrikesOnTheWayToTheTrophyOncePerSwingsRest) {
  GameHarness game(GameData::SHIPPED);
  ASSERT_TRUE(game.started());
  tq::WorldManager::getInstance().setBoundary(roomBoundary());
  hero = new Hero();
  hero->setPosition(tq::Vector(30, 20));
  Trophy *p_trophy = new Trophy();
  p_trophy->setPosition(tq::Vector(48, 20));
  Demon *p_demon = new Demon();
  p_demon->setPosition(tq::Vector(37, 20));
  AutoPlanner planner;
  std::vector<int> swings;
  for (int step = 0; step < 20; step++) {
    if (planner.decide(RoomView::look()).swing) {
      swings.push_back(step);
    }
  }
  EXPECT_EQ(swings, (std::vector<int>{0, 16}));
}

// Whole games through the input manager, from the title's first key to the trophy, with the
// hero's knock-back, wall sliding and entry stop. On seed 186 a harpy held against the obstacle
// once kept the hero going back and forth beside it for good.
TEST(Autoplay, WinsSeededDungeons) {
  for (unsigned seed : {2u, 3u, 186u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    GameHarness game(GameData::SHIPPED);
    ASSERT_TRUE(game.started());
    AutoplayedGame played(game, seed, 60000);
    const PlayTally &tally = played.player.getTally();
    EXPECT_TRUE(tally.isOver());
    EXPECT_TRUE(tally.isWon()) << tally.summary();
    EXPECT_GT(tally.getRoomsVisited(), 1);
    EXPECT_EQ(hero, nullptr) << "the hero is gone with the trophy";
  }
}

// Only keys a player has: arrows held, pressed and released, and Space pressed and released.
TEST(Autoplay, PlaysTheSameGameForTheSameSeedWithAPlayersKeys) {
  GameHarness game(GameData::SHIPPED);
  ASSERT_TRUE(game.started());
  std::vector<tq::InputEvent> first = AutoplayedGame(game, 11, 3000).events;
  clearGame(game);
  std::vector<tq::InputEvent> second = AutoplayedGame(game, 11, 3000).events;
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first == second);
  const tq::Keyboard::Key keys[] = {tq::Keyboard::LEFT_ARROW, tq::Keyboard::RIGHT_ARROW,
                                    tq::Keyboard::UP_ARROW, tq::Keyboard::DOWN_ARROW,
                                    tq::Keyboard::SPACE};
  int swings = 0;
  for (const tq::InputEvent &event : first) {
    ASSERT_EQ(event.kind, tq::InputKind::KEYBOARD);
    EXPECT_NE(std::find(std::begin(keys), std::end(keys), event.key), std::end(keys));
    bool space_press = event.key == tq::Keyboard::SPACE && event.key_action == tq::KEY_PRESSED;
    swings += space_press ? 1 : 0;
  }
  EXPECT_GT(swings, 1) << "the autoplayer never fought";
}

// A power-up lying against a demon is left alone: rather than walk straight along its row into
// the demon for the power-up, the hero goes down to line up with the demon.
TEST(AutoPlanner, LeavesAPickupThatAMonsterStandsBy) {
  GameHarness game(GameData::SHIPPED);
  ASSERT_TRUE(game.started());
  tq::WorldManager::getInstance().setBoundary(roomBoundary());
  hero = new Hero();
  hero->setPosition(tq::Vector(60, 20));
  Powerup *p_powerup = new Powerup();
  p_powerup->setPosition(tq::Vector(54, 20));
  Demon *p_demon = new Demon();
  p_demon->setPosition(tq::Vector(50, 22.5f));
  AutoPlanner planner;
  KeyChoice choice = planner.decide(RoomView::look());
  EXPECT_FALSE(choice.swing);
  EXPECT_EQ(choice.dy, 1);
}

// `dungeon --autoplay` ends: once its game is over, the autoplayer lets the end picture show for
// the steps asked and then presses Q, once, letting go of it the step after.
TEST(AutoPlayer, QuitsTheEndPictureWithQWhenAsked) {
  GameHarness game(GameData::SHIPPED);
  ASSERT_TRUE(game.started());
  hero = new Hero();
  AutoPlayer player;
  player.setQuitAfterEnd(3);
  std::vector<tq::InputEvent> events;
  player.collect(events);
  tq::WorldManager::getInstance().markForDelete(hero);
  game.step();
  new GameOver(true);
  std::vector<std::string> q_keys;
  for (int step = 0; step < 6; step++) {
    events.clear();
    player.collect(events);
    std::string seen;
    for (const tq::InputEvent &event : events) {
      if (event.key == tq::Keyboard::Q) {
        seen += event.key_action == tq::KEY_PRESSED ? "+" : "-";
      }
    }
    q_keys.push_back(seen);
  }
  EXPECT_TRUE(player.getTally().isWon());
  EXPECT_EQ(q_keys, (std::vector<std::string>{"", "", "", "+", "-", ""}));
}

TEST(PlayOptions, ReadsTheCommandLineAndRefusesWhatItDoesNotKnow) {
  struct Case {
    std::vector<std::string> arguments;
    bool accepted;
    bool autoplay;
    bool fast;
    bool seeded;
    unsigned seed;
    std::string record;
  };
  const Case cases[] = {
      {{}, true, false, false, false, 0, ""},
      {{"--autoplay", "--seed", "42", "--fast"}, true, true, true, true, 42, ""},
      {{"--autoplay", "--record", "game.rec"}, true, true, false, false, 0, "game.rec"},
      {{"--seed", "2147483647"}, true, false, false, true, 2147483647u, ""},
      {{"--seed", "0"}, false, false, false, false, 0, ""},
      {{"--seed", "2147483648"}, false, false, false, false, 0, ""},
      {{"--seed"}, false, false, false, false, 0, ""},
      {{"--seed", "-1"}, false, false, false, false, 0, ""},
      {{"--seed", "12x"}, false, false, false, false, 0, ""},
      {{"--record"}, false, false, false, false, 0, ""},
      {{"--autoplayer"}, false, false, false, false, 0, ""},
  };
  for (const Case &c : cases) {
    std::vector<std::string> words = {"dungeon"};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char *> argv;
    for (std::string &word : words) {
      argv.push_back(word.data());
    }
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    PlayOptions options;
    std::string error;
    ASSERT_EQ(parsePlayOptions(static_cast<int>(argv.size()), argv.data(), options, error),
              c.accepted);
    EXPECT_EQ(error.empty(), c.accepted) << error;
    if (c.accepted) {
      EXPECT_EQ(options.autoplay, c.autoplay);
      EXPECT_EQ(options.fast, c.fast);
      EXPECT_EQ(options.seeded, c.seeded);
      EXPECT_EQ(options.seed, c.seed);
      EXPECT_EQ(options.record_file, c.record);
    }
  }
}
