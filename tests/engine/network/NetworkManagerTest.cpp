/*
 * Tests the network manager singleton through real loopback clients, checking its return codes,
 * the events its listener records and the lines it writes to the log. The fixture starts the
 * manager on a free port, and each test drives the manager's calls directly. Data arrives as
 * framed messages whose four-byte little-endian length field counts itself, and the tests check
 * when such a message counts as whole. They also check how connection indices shift when one
 * closes, and how shutDown, close and refused or failing sends treat the connections.
 */
#include "network/NetworkManager.h"
#include "NetworkTestSupport.h"
#include "WorldTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using network_test::framed;
using network_test::lengthField;
using network_test::NetworkListener;
using network_test::NetworkRecord;
using network_test::TestClient;

namespace {

// A started network manager listening on a free loopback port, with a listener for its events
// and its log in a scratch file.
class Network : public world_test::WorldTest {
protected:
  void SetUp() override {
    world_test::WorldTest::SetUp();
    // With time strings and step counts off, each log line has fixed text that logHas can find
    // with a plain substring search.
    tq::LogManager::getInstance().setLogTimeString(false);
    tq::LogManager::getInstance().setLogStepCount(false);
    ASSERT_EQ(network.startUp(), 0);
    // Port "0" lets the system pick a free port, which getPort then reports, so tests never clash
    // over a fixed port.
    ASSERT_EQ(network.listen("0"), 0);
    ASSERT_GT(network.getPort(), 0);
    p_listener = new NetworkListener;
  }

  void TearDown() override {
    // Some tests shut the manager down themselves and leave it stopped, so shutting down again is
    // skipped.
    if (network.isStarted())
      network.shutDown();
    world_test::WorldTest::TearDown();
  }

  // Connects a client and accepts it: its connection's index.
  int acceptClient(std::unique_ptr<TestClient> &client) {
    client = std::make_unique<TestClient>(network.getPort());
    EXPECT_TRUE(client->isConnected());
    // Returns the connection's index, or -1 when the manager refuses the client because it is at
    // its connection limit.
    return network.accept();
  }

  // Waits (at most five seconds) until the connection has count bytes waiting.
  bool waitForBytes(int sock_index, int count) {
    for (int i = 0; i < 5000; i++) {
      // Returns true only for exactly count bytes, so a test also fails when more bytes arrived
      // than it expected; it gives up after 5000 one-millisecond sleeps.
      if (network.isData(sock_index) >= count)
        return network.isData(sock_index) == count;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  bool logHas(const std::string &line) const { return logText().find(line) != std::string::npos; }

  tq::NetworkManager &network = tq::NetworkManager::getInstance();
  NetworkListener *p_listener = nullptr;
  std::unique_ptr<TestClient> client;
};

// Short names for the labels the listener records with each event.
const int ACCEPT = tq::NETWORK_ACCEPT;
const int CLOSE = tq::NETWORK_CLOSE;
const int DATA = tq::NETWORK_DATA;

TEST(NetworkManagerAlone, IsOneInstanceForTheFourNetworkTypes) {
  testing_support::TempDir dir;
  // This test has no fixture, so it routes the log to a scratch file itself before starting the
  // log manager.
  testing_support::ScopedEnv log_env("TARQUEL_LOG", dir.file("tarquel.log"));
  tq::LogManager::getInstance().startUp();
  tq::NetworkManager &network = tq::NetworkManager::getInstance();
  EXPECT_EQ(&network, &tq::NetworkManager::getInstance());
  EXPECT_EQ(network.getType(), "NetworkManager");
  for (const char *type :
       {"tq-network", "tq-keyboard-network", "tq-mouse-network", "tq-custom-network"})
    EXPECT_TRUE(network.isValid(type)) << type;
  EXPECT_FALSE(network.isValid("tq-Network"));
  EXPECT_FALSE(network.isServer());
  EXPECT_EQ(network.getPort(), -1);
  // The defaults are one connection and messages of at most 1,048,576 bytes, length field
  // included.
  EXPECT_EQ(network.getMaxSockets(), 1);
  EXPECT_EQ(network.getMaxMessageSize(), 1024 * 1024);
  EXPECT_EQ(tq::DEFAULT_PORT, "9876");
  // Nothing opens before start-up.
  EXPECT_EQ(network.listen("0"), -1);
  EXPECT_EQ(network.connect("127.0.0.1", "9876"), -1);
  // accept tells apart -2, for a manager that is not a server, and -1, for no client waiting.
  EXPECT_EQ(network.accept(), -2);
  tq::LogManager::getInstance().shutDown();
  std::string log = testing_support::readFile(dir.file("tarquel.log"));
  EXPECT_NE(log.find("NetworkManager::isValid(): Error! NetworkManager does not handle "
                     "tq-Network.\n"),
            std::string::npos);
  EXPECT_NE(log.find("NetworkManager not started!\n"), std::string::npos);
  EXPECT_NE(log.find("NetworkManager::accept(): Error! Not setup as server.\n"), std::string::npos);
}

TEST_F(Network, ListensOnLoopbackOnly) {
  EXPECT_TRUE(network.isServer());
  // Listening twice is refused; a bad address is reported with the resolver's text.
  EXPECT_EQ(network.listen("0"), -1);
  // After shutDown the manager is no longer a server and reports port -1 until it listens again.
  network.shutDown();
  EXPECT_FALSE(network.isServer());
  EXPECT_EQ(network.getPort(), -1);
  ASSERT_EQ(network.startUp(), 0);
  // The second argument is the address to listen on; a name the resolver rejects makes listen fail
  // and leaves the manager not listening.
  EXPECT_EQ(network.listen("0", "not-an-address"), -1);
  EXPECT_FALSE(network.isServer());
  EXPECT_TRUE(logHas("NetworkManager::listen(): Error! Already listening on port "));
  EXPECT_TRUE(logHas("NetworkManager::listen(): Error! Cannot listen on not-an-address port 0:\n"
                     "\t-2 - Name or service not known\n"));
}

// The connection the server closed lingers in its time-wait state; address reuse lets a
// restarted game listen on the port at once all the same.
TEST_F(Network, ListensAgainOnTheSamePortAfterShutDown) {
  ASSERT_EQ(acceptClient(client), 0);
  // Saved before shutDown, which resets getPort to -1.
  int port = network.getPort();
  network.shutDown();
  EXPECT_TRUE(client->seesClose());
  ASSERT_EQ(network.startUp(), 0);
  EXPECT_EQ(network.listen(std::to_string(port)), 0);
  EXPECT_EQ(network.getPort(), port);
}

TEST_F(Network, AcceptWithNobodyWaitingDoesNotBlock) {
  // Level 15 lets the verbose "No new connection" line reach the log; setting it back to 0 keeps
  // later output quiet.
  tq::LogManager::getInstance().setLogLevel(15);
  EXPECT_EQ(network.accept(), -1);
  tq::LogManager::getInstance().setLogLevel(0);
  EXPECT_TRUE(logHas("NetworkManager::accept(): No new connection. Not blocking.\n"));
  // A failed accept records no event.
  EXPECT_TRUE(p_listener->records.empty());
}

TEST_F(Network, SecondClientIsClosedAtTheLimitOfOne) {
  tq::LogManager::getInstance().setLogLevel(1);
  ASSERT_EQ(acceptClient(client), 0);
  EXPECT_EQ(p_listener->records, (std::vector<NetworkRecord>{{ACCEPT, 0, 0}}));
  std::unique_ptr<TestClient> second;
  // The second client does connect at the socket level, but accept closes it at once and records
  // no event.
  EXPECT_EQ(acceptClient(second), -1);
  EXPECT_TRUE(second->seesClose());
  EXPECT_EQ(network.getNumConnections(), 1);
  EXPECT_EQ(p_listener->records.size(), 1u);
  EXPECT_TRUE(logHas("NetworkManager::accept(): New connection.\n"));
  EXPECT_TRUE(
      logHas("NetworkManager::accept(): Warning! accept() connection, but at limit (1).\n"));
  EXPECT_TRUE(logHas("\tUse NM.setMaxSockets() to change.\n"));
  // A higher limit lets the next one in.
  network.setMaxSockets(2);
  std::unique_ptr<TestClient> third;
  EXPECT_EQ(acceptClient(third), 1);
}

TEST_F(Network, ThreeBytesAreNoMessage) {
  ASSERT_EQ(acceptClient(client), 0);
  // Three bytes are less than the four-byte length field, so the manager cannot yet tell how long
  // the message is.
  ASSERT_TRUE(client->send(lengthField(10).substr(0, 3)));
  ASSERT_TRUE(waitForBytes(0, 3));
  // No event is raised and nothing is consumed: all 3 bytes still wait.
  EXPECT_EQ(network.genDataEvents(0), 0);
  EXPECT_EQ(network.isData(0), 3);
  EXPECT_EQ(p_listener->labels(), std::vector<int>{ACCEPT});
}

TEST_F(Network, MessageIsWholeAtItsLastByteAndAnnouncedUntilRead) {
  ASSERT_EQ(acceptClient(client), 0);
  ASSERT_TRUE(client->send(lengthField(10) + "abcde"));
  // The field says 10 bytes in all (4 field + 6 body), and only 4 + 5 = 9 have arrived, so nothing
  // is announced yet.
  ASSERT_TRUE(waitForBytes(0, 9));
  EXPECT_EQ(network.genDataEvents(0), 0);
  ASSERT_TRUE(client->send("f"));
  ASSERT_TRUE(waitForBytes(0, 10));
  tq::LogManager::getInstance().setLogLevel(15);
  EXPECT_EQ(network.genDataEvents(0), 1);
  tq::LogManager::getInstance().setLogLevel(0);
  EXPECT_TRUE(logHas("NetworkManager::genDataEvents(): have full message (10 bytes).\n"));
  // A whole message is announced again on every poll until receiveMessage takes it.
  EXPECT_EQ(network.genDataEvents(0), 1);
  EXPECT_EQ(p_listener->records,
            (std::vector<NetworkRecord>{{ACCEPT, 0, 0}, {DATA, 0, 10}, {DATA, 0, 10}}));
  std::string body;
  // receiveMessage returns the body's length, 10 - 4 = 6, without the field.
  EXPECT_EQ(network.receiveMessage(0, body), 6);
  EXPECT_EQ(body, "abcdef");
  EXPECT_EQ(network.genDataEvents(0), 0);
  // With nothing waiting, receiveMessage returns 0 and raises no event.
  EXPECT_EQ(network.receiveMessage(0, body), 0);
  EXPECT_EQ(p_listener->records.size(), 3u);
}

TEST_F(Network, EmptyMessageIsWholeWithItsLengthField) {
  ASSERT_EQ(acceptClient(client), 0);
  // A length of 4 is just the field, an empty message; the two extra bytes begin the next one.
  ASSERT_TRUE(client->send(lengthField(4) + lengthField(5).substr(0, 2)));
  ASSERT_TRUE(waitForBytes(0, 6));
  EXPECT_EQ(network.genDataEvents(0), 1);
  EXPECT_EQ(p_listener->records.back(), (NetworkRecord{DATA, 0, 4}));
  std::string body = "old";
  // The empty body replaces what the string held before.
  EXPECT_EQ(network.receiveMessage(0, body), 0);
  EXPECT_EQ(body, "");
  // Only the empty message was taken: the next one's first bytes still wait.
  EXPECT_EQ(network.isData(0), 2);
  EXPECT_EQ(network.genDataEvents(0), 0);
}

TEST_F(Network, ConnectionIndexOutsideTheListIsRefused) {
  ASSERT_EQ(acceptClient(client), 0);
  char buffer[4];
  std::string body;
  // Index 1 is one past the only connection, so it is refused like the negative and far indices.
  for (int sock_index : {-1, 1, 5}) {
    SCOPED_TRACE(sock_index);
    EXPECT_EQ(network.isData(sock_index), -1);
    // Unlike the other calls, genDataEvents reports a bad index as 0, no events, rather than -1.
    EXPECT_EQ(network.genDataEvents(sock_index), 0);
    EXPECT_EQ(network.send(sock_index, "x", 1), -1);
    EXPECT_EQ(network.receive(sock_index, buffer, 4), -1);
    EXPECT_EQ(network.sendMessage(sock_index, "x"), -1);
    EXPECT_EQ(network.receiveMessage(sock_index, body), -1);
    EXPECT_EQ(network.close(sock_index), -1);
  }
  EXPECT_TRUE(logHas("NetworkManager::isData(): Error! Sock index 1 not connected.\n"));
  EXPECT_TRUE(logHas("NetworkManager::close(): sock_index (5) out of range.\n"));
  EXPECT_EQ(network.getNumConnections(), 1);
}

TEST_F(Network, ShutDownClosesEveryConnectionAndStopsListening) {
  // Raising the limit to 3 lets all three clients in at indices 0, 1 and 2.
  network.setMaxSockets(3);
  std::unique_ptr<TestClient> clients[3];
  for (int i = 0; i < 3; i++)
    ASSERT_EQ(acceptClient(clients[i]), i);
  int port = network.getPort();
  network.shutDown();
  EXPECT_EQ(network.getNumConnections(), 0);
  // Each close event carries index 0: closing the first connection moves the others down, so the
  // next one to close is at index 0 again.
  EXPECT_EQ(p_listener->records, (std::vector<NetworkRecord>{{ACCEPT, 0, 0},
                                                             {ACCEPT, 1, 0},
                                                             {ACCEPT, 2, 0},
                                                             {CLOSE, 0, 0},
                                                             {CLOSE, 0, 0},
                                                             {CLOSE, 0, 0}}));
  for (auto &each : clients)
    EXPECT_TRUE(each->seesClose());
  EXPECT_FALSE(network.isServer());
  // A fresh client fails to connect because shutDown also closed the listening socket.
  EXPECT_FALSE(TestClient(port).isConnected());
}

TEST_F(Network, CloseMovesLaterConnectionsDown) {
  network.setMaxSockets(3);
  std::unique_ptr<TestClient> clients[3];
  for (int i = 0; i < 3; i++)
    ASSERT_EQ(acceptClient(clients[i]), i);
  EXPECT_EQ(network.close(1), 0);
  // The close event carries the index the connection had before it was removed.
  EXPECT_EQ(p_listener->records.back(), (NetworkRecord{CLOSE, 1, 0}));
  EXPECT_TRUE(clients[1]->seesClose());
  ASSERT_EQ(network.getNumConnections(), 2);
  // The third client is now at index 1.
  ASSERT_TRUE(clients[2]->send(framed("third")));
  // framed("third") is 4 + 5 = 9 bytes, now waiting at the third client's new index 1.
  ASSERT_TRUE(waitForBytes(1, 9));
  std::string body;
  EXPECT_EQ(network.receiveMessage(1, body), 5);
  EXPECT_EQ(body, "third");
}

TEST_F(Network, MessagesGoOutWithTheirLittleEndianLength) {
  ASSERT_EQ(acceptClient(client), 0);
  ASSERT_EQ(network.sendMessage(0, "hello"), 0);
  ASSERT_EQ(network.sendMessage(0, ""), 0);
  // "hello" goes out with length 5 + 4 = 9 as bytes 09 00 00 00; the empty message carries only
  // its field, length 4.
  EXPECT_EQ(client->receive(13), std::string("\x09\0\0\0hello\x04\0\0\0", 13));
  std::string body(300, 'b');
  ASSERT_EQ(network.sendMessage(0, body), 0);
  // 300 + 4 = 304 = 0x130, written low byte first as 30 01 00 00.
  EXPECT_EQ(client->receive(304), std::string("\x30\x01\0\0", 4) + body);
}

TEST_F(Network, RawBytesCanBePeekedThenRead) {
  ASSERT_EQ(acceptClient(client), 0);
  EXPECT_EQ(network.send(0, "ping", 4), 4);
  EXPECT_EQ(client->receive(4), "ping");
  char buffer[8] = {};
  // With nothing waiting, receive returns 0 at once rather than blocking.
  EXPECT_EQ(network.receive(0, buffer, 8), 0);
  ASSERT_TRUE(client->send("pong!"));
  ASSERT_TRUE(waitForBytes(0, 5));
  // The last argument peeks: 3 bytes are copied but all 5 stay waiting, as the next line checks.
  EXPECT_EQ(network.receive(0, buffer, 3, true), 3);
  EXPECT_EQ(std::string(buffer, 3), "pon");
  EXPECT_EQ(network.isData(0), 5);
  EXPECT_EQ(network.receive(0, buffer, 8), 5);
  EXPECT_EQ(std::string(buffer, 5), "pong!");
  EXPECT_EQ(network.isData(0), 0);
}

TEST_F(Network, ConnectJoinsTheListLikeAnAcceptedClient) {
  // Both ends of this connection belong to the same manager, so it needs two slots.
  network.setMaxSockets(2);
  int port = network.getPort();
  // The outgoing connection takes index 0 and raises an accept event like an accepted client.
  int client_index = network.connect("localhost", std::to_string(port));
  ASSERT_EQ(client_index, 0);
  int server_index = network.accept();
  ASSERT_EQ(server_index, 1);
  EXPECT_EQ(p_listener->records, (std::vector<NetworkRecord>{{ACCEPT, 0, 0}, {ACCEPT, 1, 0}}));
  // The connection made is non-blocking: reading with nothing waiting returns at once.
  char byte;
  EXPECT_EQ(network.receive(client_index, &byte, 1), 0);
  ASSERT_EQ(network.sendMessage(client_index, "over"), 0);
  ASSERT_TRUE(waitForBytes(server_index, 8));
  std::string body;
  EXPECT_EQ(network.receiveMessage(server_index, body), 4);
  EXPECT_EQ(body, "over");
  ASSERT_EQ(network.sendMessage(server_index, "back"), 0);
  ASSERT_TRUE(waitForBytes(client_index, 8));
  EXPECT_EQ(network.receiveMessage(client_index, body), 4);
  EXPECT_EQ(body, "back");
}

TEST_F(Network, ConnectionRefusedIsReportedWithTheSystemText) {
  int port = network.getPort();
  // Once shut down, nothing listens on the saved port, so the connect below is refused.
  network.shutDown();
  ASSERT_EQ(network.startUp(), 0);
  EXPECT_EQ(network.connect("127.0.0.1", std::to_string(port)), -1);
  EXPECT_EQ(network.getNumConnections(), 0);
  // The log gives the system's error number and text for the failure.
  EXPECT_TRUE(logHas("NetworkManager::connect(): Error! Cannot connect to 127.0.0.1 port " +
                     std::to_string(port) + ":\n\t111 - Connection refused\n"));
}

// Larger than the socket holds unread: the message must still be seen whole.
TEST_F(Network, LargestMessageArrivesWholeAndOneByteMoreClosesTheConnection) {
  network.setMaxSockets(2);
  std::unique_ptr<TestClient> big_sender;
  ASSERT_EQ(acceptClient(big_sender), 0);
  std::unique_ptr<TestClient> too_big_sender;
  ASSERT_EQ(acceptClient(too_big_sender), 1);
  // A body of max - 4 bytes makes the framed message exactly the largest allowed, 1,048,576 bytes.
  std::string largest(network.getMaxMessageSize() - 4, '\0');
  for (size_t i = 0; i < largest.size(); i++)
    largest[i] = static_cast<char>(i * 7);
  // The sender blocks until the manager has read enough, so it runs beside the polling.
  std::thread sending([&] { big_sender->send(framed(largest)); });
  std::string body;
  int got = 0;
  for (int poll = 0; poll < 100000 && got == 0; poll++)
    got = network.receiveMessage(0, body);
  sending.join();
  EXPECT_EQ(got, static_cast<int>(largest.size()));
  EXPECT_TRUE(body == largest);

  // A length field of 1,048,577 is refused as soon as the field itself has arrived, before any
  // body.
  ASSERT_TRUE(too_big_sender->send(lengthField(network.getMaxMessageSize() + 1)));
  ASSERT_TRUE(waitForBytes(1, 4));
  // genDataEvents returns -1 when it closes the connection, after raising its close event.
  EXPECT_EQ(network.genDataEvents(1), -1);
  EXPECT_EQ(p_listener->records.back(), (NetworkRecord{CLOSE, 1, 0}));
  EXPECT_TRUE(too_big_sender->seesClose());
  EXPECT_TRUE(logHas("NetworkManager::genDataEvents(): Error! Message length 1048577 not in "
                     "range [4,1048576]. Closing connection 1.\n"));
  // Nor does the manager send what its peers would refuse.
  EXPECT_EQ(network.sendMessage(0, std::string(network.getMaxMessageSize() - 3, 'x')), -1);
  EXPECT_TRUE(logHas("NetworkManager::sendMessage(): Error! Body of 1048573 bytes larger than "
                     "1048576 allow.\n"));
}

TEST_F(Network, LargestMessageSizeCanBeLoweredButNotBelowTheLengthField) {
  // A limit of 3 could not hold even the four-byte length field, so it is ignored and the old
  // limit stays.
  network.setMaxMessageSize(3);
  EXPECT_EQ(network.getMaxMessageSize(), 1024 * 1024);
  network.setMaxMessageSize(16);
  EXPECT_EQ(network.getMaxMessageSize(), 16);
  ASSERT_EQ(acceptClient(client), 0);
  // framed("twelve bytes") is 4 + 12 = 16 bytes, just within the limit; the second is 4 + 13 = 17,
  // one over; 33 bytes wait in all.
  ASSERT_TRUE(client->send(framed("twelve bytes") + framed("thirteen byte")));
  ASSERT_TRUE(waitForBytes(0, 33));
  std::string body;
  EXPECT_EQ(network.receiveMessage(0, body), 12);
  // The over-long message closes the connection, so receiveMessage returns -1 and no connection
  // remains.
  EXPECT_EQ(network.receiveMessage(0, body), -1);
  EXPECT_EQ(network.getNumConnections(), 0);
  EXPECT_TRUE(logHas("NetworkManager::setMaxMessageSize(): Warning! 3 below 4 bytes. Ignored.\n"));
  EXPECT_TRUE(logHas("NetworkManager::receiveMessage(): Error! Message length 17 not in range "
                     "[4,16]. Closing connection 0.\n"));
}

// Messages the socket cannot take yet wait whole in the connection's queue, which the polls
// empty as the reader catches up; raw bytes wait their turn behind them.
TEST_F(Network, MessagesQueuedForASlowReaderArriveWholeOnceItReads) {
  ASSERT_EQ(acceptClient(client), 0);
  // Each body starts with its own number and differs in length, so the reader can tell any message
  // that came wrong or out of order.
  auto body = [](int n) { return std::to_string(n) + std::string(60000 + n, 'q'); };
  int queued = 0;
  // The client never reads, so once the socket and the queue are full sendMessage returns nonzero
  // and stops the loop; that last message is not sent.
  while (queued < 1000 && network.sendMessage(0, body(queued)) == 0)
    queued++;
  // This checks that the limit was reached before 1000 messages.
  ASSERT_LT(queued, 1000);
  // Raw bytes are not sent ahead of queued messages: send takes none and returns 0.
  EXPECT_EQ(network.send(0, "raw", 3), 0);
  EXPECT_TRUE(logHas("NetworkManager::sendMessage(): Warning! Connection 0 not reading. Message "
                     "not sent.\n"));
  std::atomic<int> whole{0};
  // The reader thread counts only messages whose field and body together match framed(body(n))
  // exactly.
  std::thread reading([&] {
    for (int n = 0; n < queued; n++) {
      std::string field = client->receive(4);
      std::string expected = framed(body(n));
      if (field + client->receive(expected.size() - 4) == expected)
        whole++;
    }
  });
  for (int poll = 0; poll < 1000000 && whole < queued; poll++)
    network.genDataEvents(0);
  reading.join();
  EXPECT_EQ(whole, queued);
  // With the queue empty, raw bytes go out at once.
  EXPECT_EQ(network.send(0, "raw", 3), 3);
  EXPECT_EQ(client->receive(3), "raw");
}

// A send that fails for good is reported once; the connection then only waits for its next poll,
// which closes it with its close event.
TEST_F(Network, SendingToAClosedPeerFailsWithoutSignalAndClosesTheConnection) {
  ASSERT_EQ(acceptClient(client), 0);
  // The client drops its connection, so the manager's later writes fail.
  client->reset();
  // The first write may still be taken before the reset is seen; the next ones fail.
  int result = 0;
  // Sends are repeated until one fails, within 100 tries.
  for (int i = 0; i < 100 && result == 0; i++)
    result = network.sendMessage(0, "anyone there?");
  EXPECT_EQ(result, -1);
  // Once a send has failed, later sends fail at once; the test process keeps running, so no signal
  // ended it.
  EXPECT_EQ(network.send(0, "x", 1), -1);
  EXPECT_EQ(network.sendMessage(0, "x"), -1);
  // A failed send does not close the connection; the next poll does, with its close event.
  EXPECT_EQ(network.getNumConnections(), 1);
  EXPECT_EQ(network.genDataEvents(0), -1);
  EXPECT_EQ(p_listener->records, (std::vector<NetworkRecord>{{ACCEPT, 0, 0}, {CLOSE, 0, 0}}));
  EXPECT_EQ(network.getNumConnections(), 0);
  EXPECT_TRUE(logHas("NetworkManager::sendMessage(): Error! send() returned:\n\t"));
  // The failure is logged once, by sendMessage; the later raw send adds no error line.
  EXPECT_FALSE(logHas("NetworkManager::send(): Error!"));
}

// What the peer sent and nobody read would make closing reset the connection and throw away
// what was still on its way to the peer; closing reads it first.
TEST_F(Network, CloseDeliversEvenWhenThePeerSentUnreadBytes) {
  // The second argument makes this a client that reads in 4096-byte pieces.
  client = std::make_unique<TestClient>(network.getPort(), 4096);
  ASSERT_EQ(network.accept(), 0);
  ASSERT_TRUE(client->send(framed("unread")));
  ASSERT_TRUE(waitForBytes(0, 10));
  const std::string body(300000, 'g');
  // A 300,000-byte message is larger than the client reads at once, so part of it is still on its
  // way when close is called.
  ASSERT_EQ(network.sendMessage(0, body), 0);
  EXPECT_EQ(network.close(0), 0);
  std::string received;
  // The reader runs on its own thread so that it keeps reading while shutDown runs, and the test
  // checks that every byte of the framed message arrives.
  std::thread reader([&] { received = client->receiveSlowlyUntilEnd(4096, 100); });
  network.shutDown();
  reader.join();
  EXPECT_TRUE(received == framed(body)) << received.size() << " bytes";
}

TEST_F(Network, EveryWaitingClientIsAcceptedOrRefusedAtOnce) {
  network.setMaxSockets(3);
  std::unique_ptr<TestClient> clients[5];
  // All five clients connect before the manager accepts any.
  for (auto &each : clients) {
    each = std::make_unique<TestClient>(network.getPort());
    ASSERT_TRUE(each->isConnected());
  }
  // acceptWaiting takes waiting clients up to the limit of 3, closes the other two and returns how
  // many it accepted.
  EXPECT_EQ(network.acceptWaiting(), 3);
  EXPECT_EQ(network.getNumConnections(), 3);
  EXPECT_EQ(p_listener->labels(), (std::vector<int>{ACCEPT, ACCEPT, ACCEPT}));
  for (int i = 3; i < 5; i++)
    EXPECT_TRUE(clients[i]->seesClose()) << i;
  // With no client left waiting, a second call accepts none.
  EXPECT_EQ(network.acceptWaiting(), 0);
}

} // namespace
