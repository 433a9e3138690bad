#pragma once
// A started world with its log in a scratch file, and an object that records what reaches it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LoggedTest.h"
#include "TestSupport.h"
#include "core/Event.h"
#include "core/EventCollision.h"
#include "core/LogManager.h"
#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace world_test {

inline bool holds(const tq::ObjectList &list, const tq::Object *p_o) {
  for (tq::ObjectListIterator it(&list); !it.isDone(); it.next())
    if (it.currentObject() == p_o)
      return true;
  return false;
}

inline std::vector<tq::Object *> items(const tq::ObjectList &list) {
  std::vector<tq::Object *> result;
  for (tq::ObjectListIterator it(&list); !it.isDone(); it.next())
    result.push_back(it.currentObject());
  return result;
}

// Counts live probes so tests can see that every one was destroyed exactly once.
inline int &liveProbes() {
  static int count = 0;
  return count;
}

// An object that records the events it is sent and the draws it is asked for.
class Probe : public tq::Object {
public:
  explicit Probe(tq::Vector where = tq::Vector(1, 1), tq::Solidness solidness = tq::HARD) {
    setPosition(where);
    setSolidness(solidness);
    liveProbes()++;
  }
  ~Probe() override { liveProbes()--; }

  int eventHandler(const tq::Event *p_event) override {
    received.push_back(p_event->getType());
    if (auto *p_collision = dynamic_cast<const tq::EventCollision *>(p_event))
      collisions.push_back(*p_collision);
    if (on_event)
      on_event(this, p_event);
    return tq::Object::eventHandler(p_event);
  }

  int draw() override {
    draws++;
    if (on_draw)
      on_draw(this);
    return 0;
  }

  int count(const std::string &type) const {
    int n = 0;
    for (const std::string &t : received)
      n += t == type;
    return n;
  }

  std::vector<std::string> received;
  std::vector<tq::EventCollision> collisions;
  int draws = 0;
  std::function<void(Probe *, const tq::Event *)> on_event;
  std::function<void(Probe *)> on_draw;
};

// Starts the log (into a scratch file, flushed per line) and the world; stops both afterwards,
// so that every object a test leaves in the world is deleted.
class WorldTest : public testing_support::LoggedTest {
protected:
  void SetUp() override {
    liveProbes() = 0;
    tq::LogManager::getInstance().startUp();
    tq::LogManager::getInstance().setFlush(true);
    ASSERT_EQ(world().startUp(), 0);
  }

  void TearDown() override {
    world().shutDown();
    tq::LogManager::getInstance().shutDown();
  }

  tq::WorldManager &world() { return tq::WorldManager::getInstance(); }
};

} // namespace world_test
