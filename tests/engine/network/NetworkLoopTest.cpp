#include "NetworkTestSupport.h"
#include "TestSupport.h"
#include "WorldTestSupport.h"
#include "core/EventStep.h"
#include "core/LogManager.h"
#include "core/platform.h"
#include "loop/GameManager.h"
#include "network/NetworkManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>

using network_test::framed;
using network_test::lengthField;
using network_test::NetworkListener;
using network_test::TestClient;
using testing_support::readFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

const int ACCEPT = tq::NETWORK_ACCEPT;
const int DATA = tq::NETWORK_DATA;
const int CLOSE = tq::NETWORK_CLOSE;

// Steps after which a scenario that has not finished is given up.
const int STEP_LIMIT = 2000;

// The real game loop, headless, with networking on and a short frame, serving on a free loopback
// port. A scenario acts at each step event (before that step's network phase) and says when it
// is done; a listener records the network events and takes every whole message it is told of.
class NetworkLoop : public testing::Test {
public:
  void SetUp() override {
    descriptors_before = network_test::openDescriptors();
    writeFile(config_path, "networking:true,\nheadless:true,\nframe_time:10,\n" + extra_settings);
    tq::LogManager::getInstance().setLogLevel(1);
    ASSERT_EQ(game_manager.startUp(), 0);
    game_manager.setLoopTiming(testing_support::threadMicroseconds, tq::sleepMicroseconds);
    ASSERT_EQ(network.listen("0"), 0);
    port = network.getPort();
    p_listener = new NetworkListener;
    p_listener->on_event = [this](const tq::EventNetwork &event) {
      if (event.getLabel() != tq::NETWORK_DATA)
        return;
      std::string body;
      if (network.receiveMessage(event.getSocketIndex(), body) >= 0)
        bodies.push_back(body);
      if (on_message)
        on_message(event.getSocketIndex(), body);
    };
  }

  // Runs the loop until scenario returns true at a step (or the step limit passes).
  void runUntil(std::function<bool(int step)> scenario) {
    auto *p_driver = new world_test::Probe;
    p_driver->registerInterest(tq::STEP_EVENT);
    p_driver->on_event = [this, scenario](world_test::Probe *, const tq::Event *) {
      int step = game_manager.getStepCount();
      if (scenario(step) || step >= STEP_LIMIT)
        game_manager.setGameOver(true);
    };
    game_manager.run();
    steps = game_manager.getStepCount();
  }

  // The log's lines that hold text.
  std::vector<std::string> logLines(const std::string &text) const {
    std::istringstream log(readFile(log_path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
      if (line.find(text) != std::string::npos)
        lines.push_back(line);
    return lines;
  }

  int countLogLines(const std::string &text) const {
    return static_cast<int>(logLines(text).size());
  }

  // Overran steps the loop reported, on the thread's own clock, so that a busy machine cannot
  // overrun a step. A network call that blocked on a silent peer would never return, and the
  // scenario would not end; one that spun would overrun every step it touched. Up to a quarter
  // pass, for the sanitizers' own work.
  void expectStepRateKept() const {
    std::vector<std::string> overruns = logLines("Can't keep up!");
    EXPECT_LE(overruns.size(), static_cast<size_t>(steps / 4 + 2))
        << "of " << steps << " steps, first: " << overruns.front();
  }

  TestClient &connectClient() {
    clients.push_back(std::make_unique<TestClient>(port));
    EXPECT_TRUE(clients.back()->isConnected());
    return *clients.back();
  }

  // Queues messages for connection 0 until the connection refuses one: the system's buffers and
  // the connection's queue are then full. What was queued, framed.
  std::string fillQueue(char filler) {
    std::string queued;
    for (int i = 0; i < 64; i++) {
      std::string body = std::to_string(i) + std::string(256 * 1024, filler);
      if (network.sendMessage(0, body) != 0)
        break;
      queued += framed(body);
    }
    return queued;
  }

  int labelCount(int label) const {
    std::vector<int> labels = p_listener->labels();
    return static_cast<int>(std::count(labels.begin(), labels.end(), label));
  }

  // Settings a test adds to the configuration.
  std::string extra_settings;
  TempDir dir;
  std::string config_path = dir.file("tq-config.txt");
  std::string log_path = dir.file("tarquel.log");
  ScopedEnv config_variable{"TARQUEL_CONFIG", config_path};
  ScopedEnv log_variable{"TARQUEL_LOG", log_path};
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  tq::NetworkManager &network = tq::NetworkManager::getInstance();
  int descriptors_before = 0;
  int port = -1;
  int steps = 0;
  NetworkListener *p_listener = nullptr;
  // What the listener received, kept for checks made after shut-down has deleted it.
  std::vector<network_test::NetworkRecord> records;
  std::vector<std::string> bodies;
  std::function<void(int sock_index, const std::string &body)> on_message;
  std::vector<std::unique_ptr<TestClient>> clients;
  std::vector<int> send_results;
};

// A peer that misbehaves, and what the engine must make of it.
struct HostilePeer {
  const char *name;
  // What happens at a step; true once the scenario is over.
  std::function<bool(NetworkLoop &loop, int step)> scenario;
  std::vector<int> labels;
  // A log line the engine must write, and how many times.
  std::string log_line;
  int log_count;
  // Further checks after the engine has stopped.
  std::function<void(NetworkLoop &loop)> check = [](NetworkLoop &) {};
};

// Test names show the row's name rather than its bytes.
void PrintTo(const HostilePeer &peer, std::ostream *p_out) {
  *p_out << peer.name;
}

// A peer that sends a length field no message can have, followed by a few bytes.
HostilePeer badLength(const char *name, std::int32_t length) {
  return {name,
          [length](NetworkLoop &loop, int step) {
            if (step == 0)
              loop.connectClient().send(lengthField(length) + "tail");
            return step > 0 && loop.clients[0]->seesClose(0);
          },
          {ACCEPT, CLOSE},
          "NetworkManager::genDataEvents(): Error! Message length " + std::to_string(length) +
              " not in range [4,1048576]. Closing connection 0.",
          1};
}

const std::string TRICKLED = "one byte a step";

const HostilePeer HOSTILE_PEERS[] = {
    badLength("NegativeLength", -5),
    badLength("LengthZero", 0),
    badLength("LengthOne", 1),
    badLength("LengthTwo", 2),
    badLength("LengthThree", 3),
    badLength("LengthIntMax", 2147483647),
    {"MessageTrickledOneBytePerStep",
     [](NetworkLoop &loop, int step) {
       const std::string message = framed(TRICKLED);
       if (step == 0)
         loop.connectClient();
       if (step < static_cast<int>(message.size()))
         loop.clients[0]->send(message.substr(step, 1));
       // Whole only once its last byte is in.
       EXPECT_EQ(loop.bodies.size(), step < static_cast<int>(message.size()) ? 0u : 1u);
       if (step == static_cast<int>(message.size()))
         loop.clients[0]->close();
       return loop.labelCount(CLOSE) > 0;
     },
     {ACCEPT, DATA, CLOSE},
     "NetworkManager::genDataEvents(): Connection 0 closed by peer.",
     1,
     [](NetworkLoop &loop) {
       EXPECT_EQ(loop.bodies, std::vector<std::string>{TRICKLED});
       ASSERT_GE(loop.records.size(), 2u);
       EXPECT_EQ(loop.records[1].bytes, static_cast<int>(TRICKLED.size() + 4));
     }},
    {"FiveHundredClientsBeyondTheLimitAreRefusedInOneStep",
     [](NetworkLoop &loop, int step) {
       if (step == 0)
         loop.connectClient();
       if (step == 1)
         for (int i = 0; i < 500; i++)
           loop.connectClient();
       if (step == 2) {
         // One network phase has passed since they connected.
         int refused = 0;
         for (size_t i = 1; i < loop.clients.size(); i++)
           refused += loop.clients[i]->seesClose(50) ? 1 : 0;
         EXPECT_EQ(refused, 500);
         loop.clients[0]->close();
       }
       return loop.labelCount(CLOSE) > 0;
     },
     {ACCEPT, CLOSE},
     "NetworkManager::accept(): Warning! accept() connection, but at limit (1).",
     tq::LOG_REPEAT_LIMIT,
     [](NetworkLoop &loop) {
       EXPECT_EQ(loop.countLogLines(
                     "LogManager::writeLog(): " + std::to_string(500 - tq::LOG_REPEAT_LIMIT) +
                     " more lines of 'NetworkManager::accept(): Warning! accept() connection, "
                     "but at limit (%d).' left out."),
                 1)
           << testing::PrintToString(loop.logLines("left out"));
     }},
    {"PeerThatResets",
     [](NetworkLoop &loop, int step) {
       if (step == 0)
         loop.connectClient().send(lengthField(100) + "part of it");
       if (step == 2)
         loop.clients[0]->reset();
       return loop.labelCount(CLOSE) > 0;
     },
     {ACCEPT, CLOSE},
     "\t104 - Connection reset by peer",
     1},
    {"HalfClosedPeerIsAnsweredThenClosed",
     [](NetworkLoop &loop, int step) {
       if (step == 0) {
         loop.on_message = [&loop](int sock_index, const std::string &body) {
           loop.network.sendMessage(sock_index, "answer to " + body);
         };
         TestClient &client = loop.connectClient();
         client.send(framed("question") + lengthField(20) + "half");
         client.shutdownWrite();
       }
       return loop.labelCount(CLOSE) > 0;
     },
     {ACCEPT, DATA, CLOSE},
     "NetworkManager::genDataEvents(): Connection 0 closed by peer.",
     1,
     [](NetworkLoop &loop) {
       EXPECT_EQ(loop.bodies, std::vector<std::string>{"question"});
       EXPECT_EQ(loop.clients[0]->receive(22), framed("answer to question"));
       EXPECT_TRUE(loop.clients[0]->seesClose());
     }},
    {"PeerThatNeverReadsWhileTheGameSendsTenMegabytes",
     [](NetworkLoop &loop, int step) {
       if (step == 0) {
         loop.connectClient();
         return false;
       }
       // 1 MiB a step for ten steps, in 64 KiB messages; the peer reads none of it.
       const std::string body(64 * 1024 - 4, 'm');
       for (int i = 0; i < 16 && step <= 10; i++)
         loop.send_results.push_back(loop.network.sendMessage(0, body));
       if (step == 10) {
         // The socket's buffers and the queue take some; the rest are refused at once.
         EXPECT_EQ(loop.send_results.size(), 160u);
         EXPECT_GT(std::count(loop.send_results.begin(), loop.send_results.end(), 0), 0);
         EXPECT_GT(std::count(loop.send_results.begin(), loop.send_results.end(), -1), 0);
         // Closing with unread data resets the connection; sending on then must not signal.
         loop.clients[0]->close();
         loop.network.sendMessage(0, body);
       }
       return loop.labelCount(CLOSE) > 0;
     },
     {ACCEPT, CLOSE},
     "NetworkManager::sendMessage(): Warning! Connection 0 not reading. Message not sent.",
     -1},
};

class HostilePeers : public NetworkLoop, public testing::WithParamInterface<HostilePeer> {};

TEST_P(HostilePeers, LoopKeepsItsRateAndClosesTheConnection) {
  const HostilePeer &peer = GetParam();
  runUntil([this, &peer](int step) { return peer.scenario(*this, step); });
  EXPECT_LT(steps, STEP_LIMIT);
  EXPECT_EQ(p_listener->labels(), peer.labels);
  EXPECT_EQ(network.getNumConnections(), 0);
  records = p_listener->records;
  game_manager.shutDown();
  peer.check(*this);
  expectStepRateKept();
  EXPECT_EQ(countLogLines("Residual network data."), 0);
  if (peer.log_count >= 0)
    EXPECT_EQ(countLogLines(peer.log_line), peer.log_count) << peer.log_line;
  else
    EXPECT_GT(countLogLines(peer.log_line), 0) << peer.log_line;
  clients.clear();
  EXPECT_EQ(network_test::openDescriptors(), descriptors_before);
}

INSTANTIATE_TEST_SUITE_P(Table, HostilePeers, testing::ValuesIn(HOSTILE_PEERS),
                         [](const testing::TestParamInfo<HostilePeer> &info) {
                           return std::string(info.param.name);
                         });

TEST_F(NetworkLoop, UnreadMessageIsLeftForTheNextStepWithAWarning) {
  p_listener->on_event = nullptr;
  runUntil([this](int step) {
    if (step == 0)
      connectClient().send(framed("nobody reads me"));
    return step == 5;
  });
  EXPECT_GT(labelCount(DATA), 5);
  EXPECT_EQ(network.getNumConnections(), 1);
  game_manager.shutDown();
  // Steps 0 to 5 each spend their network budget on it and leave it there.
  EXPECT_EQ(countLogLines("GameManager::run(): Warning! Residual network data."), 6);
  expectStepRateKept();
}

TEST_F(NetworkLoop, ManagerStartsAfterInputAndStopsBeforeIt) {
  runUntil([](int step) { return step == 0; });
  game_manager.shutDown();
  std::vector<std::string> order;
  std::istringstream log(readFile(log_path));
  for (std::string line; std::getline(log, line);)
    for (const char *stage : {"Input manager", "Network manager", "Resource manager"})
      if (line.find(stage) != std::string::npos)
        order.push_back(line.substr(line.find(stage)));
  EXPECT_EQ(order,
            (std::vector<std::string>{"Input manager started.", "Network manager started.",
                                      "Resource manager started.", "Resource manager stopped",
                                      "Network manager stopped", "Input manager stopped"}));
  EXPECT_FALSE(network.isStarted());
  EXPECT_FALSE(network.isServer());
}

TEST(NetworkingOff, NothingIsStartedPolledOrStopped) {
  TempDir dir;
  ScopedEnv config_variable("TARQUEL_CONFIG", dir.file("tq-config.txt"));
  ScopedEnv log_variable("TARQUEL_LOG", dir.file("tarquel.log"));
  writeFile(dir.file("tq-config.txt"), "networking:false,\nheadless:true,\nframe_time:10,\n");
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  tq::NetworkManager &network = tq::NetworkManager::getInstance();
  ASSERT_EQ(game_manager.startUp(), 0);
  tq::LogManager::getInstance().setLogLevel(1);
  EXPECT_FALSE(network.isStarted());
  // A server the game set up itself is left alone by the loop.
  ASSERT_EQ(network.startUp(), 0);
  ASSERT_EQ(network.listen("0"), 0);
  TestClient client(network.getPort());
  ASSERT_TRUE(client.isConnected());
  auto *p_listener = new NetworkListener;
  auto *p_driver = new world_test::Probe;
  p_driver->registerInterest(tq::STEP_EVENT);
  p_driver->on_event = [&](world_test::Probe *, const tq::Event *) {
    if (game_manager.getStepCount() == 3)
      game_manager.setGameOver(true);
  };
  game_manager.run();
  EXPECT_EQ(network.getNumConnections(), 0);
  EXPECT_TRUE(p_listener->records.empty());
  game_manager.shutDown();
  EXPECT_TRUE(network.isStarted());
  EXPECT_TRUE(network.isServer());
  network.shutDown();
  std::string log = readFile(dir.file("tarquel.log"));
  EXPECT_EQ(log.find("Network manager"), std::string::npos);
}

// The echo test's messages: random sizes up to 64 KiB of random bytes, the same sequence in
// both processes.
class EchoMessages {
public:
  std::string next() {
    std::string body(std::uniform_int_distribution<int>(0, 64 * 1024)(random), '\0');
    for (char &byte : body)
      byte = static_cast<char>(random());
    return body;
  }

private:
  std::mt19937 random{11};
};

const int ECHO_COUNT = 1000;
// Messages the client keeps unanswered at most, as a real client bounds what it has in flight.
const size_t ECHO_WINDOW = 8;

// The second process: sends the messages and checks that each answer is its message, whole and
// in order. Exits 0 when all are answered.
[[noreturn]] void runEchoClient(int port) {
  alarm(60);
  TestClient client(port);
  if (!client.isConnected())
    _exit(2);
  EchoMessages messages;
  std::deque<std::string> unanswered;
  std::string outgoing;
  size_t sent = 0;
  std::string incoming;
  int sent_count = 0;
  int answered = 0;
  while (answered < ECHO_COUNT) {
    while (sent_count < ECHO_COUNT && unanswered.size() < ECHO_WINDOW) {
      unanswered.push_back(messages.next());
      outgoing += framed(unanswered.back());
      sent_count++;
    }
    pollfd ready{client.getFd(),
                 static_cast<short>(POLLIN | (sent < outgoing.size() ? POLLOUT : 0)), 0};
    if (poll(&ready, 1, 10000) != 1)
      _exit(3);
    if (ready.revents & POLLOUT) {
      ssize_t n = send(client.getFd(), outgoing.data() + sent, outgoing.size() - sent,
                       MSG_DONTWAIT | MSG_NOSIGNAL);
      if (n > 0)
        sent += static_cast<size_t>(n);
      if (sent == outgoing.size()) {
        outgoing.clear();
        sent = 0;
      }
    }
    if (ready.revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[65536];
      ssize_t n = recv(client.getFd(), buffer, sizeof(buffer), MSG_DONTWAIT);
      if (n <= 0)
        _exit(4);
      incoming.append(buffer, static_cast<size_t>(n));
    }
    while (incoming.size() >= 4) {
      size_t length = 0;
      for (int i = 3; i >= 0; i--)
        length = length << 8 | static_cast<unsigned char>(incoming[i]);
      if (incoming.size() < length)
        break;
      if (unanswered.empty() || incoming.compare(4, length - 4, unanswered.front()) != 0)
        _exit(5);
      incoming.erase(0, length);
      unanswered.pop_front();
      answered++;
    }
  }
  client.close();
  _exit(0);
}

TEST_F(NetworkLoop, SecondProcessGetsThousandMessagesEchoedWholeAndInOrder) {
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0)
    runEchoClient(port);
  // Made beforehand so that the loop's steps hold only the serving.
  EchoMessages messages;
  std::vector<std::string> expected;
  for (int i = 0; i < ECHO_COUNT; i++)
    expected.push_back(messages.next());
  int mismatches = 0;
  int send_failures = 0;
  on_message = [&](int sock_index, const std::string &body) {
    if (bodies.size() > expected.size() || body != expected[bodies.size() - 1])
      mismatches++;
    if (network.sendMessage(sock_index, body) != 0)
      send_failures++;
  };
  runUntil([this](int) { return labelCount(CLOSE) > 0; });
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(bodies.size(), static_cast<size_t>(ECHO_COUNT));
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(send_failures, 0);
  EXPECT_EQ(labelCount(ACCEPT), 1);
  game_manager.shutDown();
  expectStepRateKept();
  RecordProperty("steps", steps);
}

// A client behind a slow link (a small receive buffer) sends large messages and stops sending
// before it reads; every answer the game queued reaches it before the connection closes.
TEST_F(NetworkLoop, HalfClosingClientOnASlowLinkReceivesEveryAnswer) {
  const int count = 32;
  const std::string body(256 * 1024, 'h');
  std::string expected;
  on_message = [&](int sock_index, const std::string &message) {
    send_results.push_back(network.sendMessage(sock_index, message));
    if (send_results.back() == 0)
      expected += framed(message);
  };
  std::atomic<bool> done{false};
  std::string received;
  TestClient client(port, 4096);
  ASSERT_TRUE(client.isConnected());
  std::thread peer([&] {
    for (int i = 0; i < count; i++)
      client.send(framed(std::to_string(i) + body));
    client.shutdownWrite();
    received = client.receiveSlowlyUntilEnd(4096, 100);
    done = true;
  });
  runUntil([&](int) { return done && labelCount(CLOSE) > 0; });
  peer.join();
  EXPECT_EQ(received.size(), expected.size());
  EXPECT_TRUE(received == expected);
  EXPECT_EQ(send_results.size(), static_cast<size_t>(count));
  EXPECT_EQ(labelCount(DATA), count);
  EXPECT_EQ(labelCount(CLOSE), 1);
  game_manager.shutDown();
  EXPECT_EQ(countLogLines("not delivered"), 0);
}

// Closing takes its time to deliver what is queued; a busy machine's slow reader is not cut off.
class PatientClose : public NetworkLoop {
public:
  PatientClose() { extra_settings = "network_close_timeout:60,\n"; }
};

TEST_F(PatientClose, CloseRightAfterLargeMessagesStillDeliversThemToASlowReader) {
  std::string expected;
  TestClient client(port, 4096);
  ASSERT_TRUE(client.isConnected());
  std::atomic<bool> done{false};
  std::string received;
  std::thread reader;
  runUntil([&](int step) {
    if (step == 1) {
      expected = fillQueue('c');
      EXPECT_EQ(network.close(0), 0);
      // The game sees the connection gone at once.
      EXPECT_EQ(labelCount(CLOSE), 1);
      EXPECT_EQ(network.getNumConnections(), 0);
      reader = std::thread([&] {
        received = client.receiveSlowlyUntilEnd(16384, 500);
        done = true;
      });
    }
    return done.load();
  });
  if (reader.joinable())
    reader.join();
  EXPECT_EQ(received.size(), expected.size());
  EXPECT_TRUE(received == expected);
  game_manager.shutDown();
  EXPECT_EQ(countLogLines("not delivered"), 0);
  EXPECT_EQ(network_test::openDescriptors(), descriptors_before + 1);
}

TEST_F(PatientClose, ShutDownDeliversWhatIsQueuedToASlowReader) {
  TestClient client(port, 4096);
  ASSERT_TRUE(client.isConnected());
  std::string expected;
  runUntil([&](int step) {
    if (step == 1)
      expected = fillQueue('s');
    return step == 1;
  });
  std::string received;
  std::thread reader([&] { received = client.receiveSlowlyUntilEnd(16384, 500); });
  game_manager.shutDown();
  reader.join();
  EXPECT_EQ(received.size(), expected.size());
  EXPECT_TRUE(received == expected);
  EXPECT_EQ(countLogLines("not delivered"), 0);
}

// A peer that never reads cannot hold shut-down past its closing time; what it did not take is
// counted in the log.
TEST_F(NetworkLoop, ShutDownGivesUpOnAPeerThatNeverReadsAfterTheClosingTime) {
  TestClient client(port, 4096);
  ASSERT_TRUE(client.isConnected());
  runUntil([&](int step) {
    if (step == 1)
      fillQueue('n');
    return step == 1;
  });
  game_manager.shutDown();
  std::vector<std::string> undelivered =
      logLines("NetworkManager::close(): Warning! ");
  ASSERT_EQ(undelivered.size(), 1u);
  EXPECT_NE(undelivered[0].find(" queued bytes not delivered."), std::string::npos);
  EXPECT_EQ(network.getNumConnections(), 0);
}

// A peer sends many messages and resets before reading an answer: the messages still waiting
// must not each bring a data event and a failed answer.
TEST_F(NetworkLoop, PeerThatResetsWithMessagesWaitingClosesOnceWithFewLogLines) {
  int failed_answers = 0;
  on_message = [&](int sock_index, const std::string &body) {
    if (network.sendMessage(sock_index, body) != 0)
      failed_answers++;
  };
  runUntil([this](int step) {
    if (step == 0) {
      TestClient &client = connectClient();
      std::string messages;
      for (int i = 0; i < 2000; i++)
        messages += framed("message " + std::to_string(i));
      client.send(messages);
      client.reset();
    }
    return labelCount(CLOSE) > 0;
  });
  EXPECT_EQ(labelCount(CLOSE), 1);
  EXPECT_LE(failed_answers, 1);
  EXPECT_EQ(network.getNumConnections(), 0);
  game_manager.shutDown();
  // The failed answer and the system's text for it.
  EXPECT_LE(countLogLines("Error!"), 1) << readFile(log_path);
  EXPECT_LE(countLogLines("\t"), 1) << readFile(log_path);
}

class IdleLimit : public NetworkLoop {
public:
  IdleLimit() { extra_settings = "network_idle_timeout:1,\n"; }
};

// On the loop's simulated clock each step takes exactly its 10 ms: the silent connection is
// closed at the step that begins a second after it was last heard from, the talking one stays.
TEST_F(IdleLimit, SilentConnectionIsClosedAfterTheIdleLimit) {
  long long now = 0;
  game_manager.setLoopTiming([&now] { return now; },
                             [&now](std::chrono::microseconds slept) { now += slept.count(); });
  network.setMaxSockets(2);
  int closed_at = -1;
  p_listener->on_event = [&](const tq::EventNetwork &event) {
    if (event.getLabel() == tq::NETWORK_CLOSE)
      closed_at = game_manager.getStepCount();
    std::string body;
    if (event.getLabel() == tq::NETWORK_DATA)
      network.receiveMessage(event.getSocketIndex(), body);
  };
  runUntil([this](int step) {
    if (step == 0) {
      connectClient();
      connectClient();
    }
    if (step % 10 == 0)
      clients[1]->send(framed("still here"));
    return step == 150;
  });
  EXPECT_EQ(closed_at, 100);
  EXPECT_EQ(labelCount(CLOSE), 1);
  EXPECT_TRUE(clients[0]->seesClose());
  EXPECT_EQ(network.getNumConnections(), 1);
  game_manager.shutDown();
  EXPECT_EQ(countLogLines("NetworkManager::checkConnections(): Connection 0 sent nothing for "
                          "1.0 s. Closing it."),
            1);
}

} // namespace
