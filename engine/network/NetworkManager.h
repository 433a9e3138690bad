#pragma once
// Lets a game serve or join TCP connections without ever blocking the loop: owns the listening
// socket and the connections, frames messages with a length field, and tells objects registered
// for network events when a connection opens, has a whole message waiting or closes.
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Manager.h"
#include "network/ClosingConnections.h"
#include "network/Connection.h"

namespace tq {

// The engine's default port.
extern const std::string DEFAULT_PORT;
// Largest whole message accepted unless changed: 1 MiB.
const int DEFAULT_MAX_MESSAGE_SIZE = 1024 * 1024;

class NetworkManager : public Manager {
public:
  static NetworkManager &getInstance();
  NetworkManager(const NetworkManager &) = delete;
  NetworkManager &operator=(const NetworkManager &) = delete;

  // The four network event types.
  bool isValid(std::string event_type) const override;
  // Takes the idle limit and the closing time from the configuration.
  int startUp() override;
  // Closes every connection, each with a close event, and the listening socket. Waits for what
  // is still queued for the peers to go out, at most the configured closing time.
  void shutDown() override;

  // Listens for clients on address and port (loopback unless a game asks for "0.0.0.0"; port
  // "0" picks a free port). 0, or -1 with the reason in the log.
  int listen(std::string port = DEFAULT_PORT, std::string address = "127.0.0.1");
  // The port listened on, or -1 when not a server.
  int getPort() const;
  bool isServer() const;
  // Accepts one waiting client: its connection's index (after an accept event), -1 when none
  // is waiting or at the limit of connections, -2 on error or when not a server.
  int accept();
  // Accepts every waiting client up to the limit of connections and closes every one beyond it,
  // so that a flood of clients is drained at once. The number accepted.
  int acceptWaiting();
  // Once a step: closes connections that have sent nothing for the idle limit, and sends on
  // what connections closed earlier still hold for their peers.
  void checkConnections();
  // Connects to a server: the connection's index (after an accept event), or -1.
  int connect(std::string host, std::string port);

  // Bytes waiting on the connection, or -1.
  int isData(int sock_index) const;
  // Sends a data event when a whole message is waiting on the connection: 1 if sent, 0 if not,
  // -1 on error. The message stays until read, so the event comes again at the next poll. A
  // connection whose peer failed or sent an impossible length, or on which sending failed, is
  // closed (with a close event, and -1); one whose peer has sent all it will is closed once
  // what is queued for it has gone out. Also sends what the connection still has queued.
  int genDataEvents(int sock_index);

  // Sends raw bytes without blocking: the bytes taken (0 while queued messages still wait), or -1.
  // A send that fails for good leaves the connection to be closed at its next poll.
  int send(int sock_index, const void *bytes, int count);
  // Reads up to count waiting bytes (peek leaves them waiting): the bytes read, 0 when none are
  // waiting, or -1.
  int receive(int sock_index, void *buffer, int count, bool peek = false);
  // Sends body as one message, length field first. What the socket cannot take yet is queued
  // whole; a connection whose peer stopped reading refuses more than the largest message size
  // queued. 0, or -1.
  int sendMessage(int sock_index, const std::string &body);
  // Takes one whole message off the connection into body: the body's length (so 0 for an empty
  // message too), 0 when no whole message is waiting, -1 on error or when the connection closed.
  int receiveMessage(int sock_index, std::string &body);

  // Closes a connection with a close event; later connections move down by one. What is still
  // queued for the peer goes on being sent, for at most the closing time. 0, or -1.
  int close(int sock_index);
  int getNumConnections() const;
  // The most connections accepted at once (1 unless changed).
  void setMaxSockets(int new_max);
  int getMaxSockets() const;
  // The largest whole message, length field included, that a connection may announce.
  void setMaxMessageSize(int new_max);
  int getMaxMessageSize() const;
  // Where the idle limit reads the time: the platform's clock unless replaced (the game loop
  // gives its own).
  void setTimeSource(TimeSource time_source);

private:
  NetworkManager();

  bool isConnected(int sock_index) const;
  int acceptSocket();
  int admit(int socket);
  int addConnection(int socket);
  void closeIdle();
  int wholeMessageLength(int sock_index, const char *operation);
  int closeFailed(int sock_index, const char *operation);
  void closeListeningSocket();

  int sock;
  int port;
  std::vector<Connection> connections;
  ClosingConnections closing;
  int max_sock;
  int max_message_size;
  // Microseconds; an idle limit of 0 keeps silent connections forever.
  long long idle_limit;
  long long closing_time;
  TimeSource time_source;
};

} // namespace tq
