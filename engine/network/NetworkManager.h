#pragma once
// Lets a game serve or join TCP connections without ever blocking the loop: owns the listening
// socket and the connections, frames messages with a length field, and tells objects registered
// for network events when a connection opens, has a whole message waiting or closes.
#include <string>
#include <vector>

#include "core/Manager.h"
#include "network/Connection.h"

namespace tq {

// The engine's default port.
extern const std::string DEFAULT_PORT;
// Bytes of the length field that starts every message: a little-endian 32-bit signed integer,
// the whole message's length, itself included.
const int LENGTH_FIELD_SIZE = 4;
// Largest whole message accepted unless changed: 1 MiB.
const int DEFAULT_MAX_MESSAGE_SIZE = 1024 * 1024;

class NetworkManager : public Manager {
public:
  static NetworkManager &getInstance();
  NetworkManager(const NetworkManager &) = delete;
  NetworkManager &operator=(const NetworkManager &) = delete;

  // The four network event types.
  bool isValid(std::string event_type) const override;
  int startUp() override;
  // Closes every connection, each with a close event, and the listening socket.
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
  // Connects to a server: the connection's index (after an accept event), or -1.
  int connect(std::string host, std::string port);

  // Bytes waiting on the connection, or -1.
  int isData(int sock_index) const;
  // Sends a data event when a whole message is waiting on the connection: 1 if sent, 0 if not,
  // -1 on error. The message stays until read, so the event comes again at the next poll. A
  // connection whose peer has gone, failed or sent an impossible length is closed (with a close
  // event, and -1). Also sends what the connection still has queued.
  int genDataEvents(int sock_index);

  // Sends raw bytes without blocking: the bytes taken (0 while queued messages still wait), or -1.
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

  // Closes a connection with a close event; later connections move down by one. 0, or -1.
  int close(int sock_index);
  int getNumConnections() const;
  // The most connections accepted at once (1 unless changed).
  void setMaxSockets(int new_max);
  int getMaxSockets() const;
  // The largest whole message, length field included, that a connection may announce.
  void setMaxMessageSize(int new_max);
  int getMaxMessageSize() const;

private:
  NetworkManager();

  bool isConnected(int sock_index) const;
  int addConnection(int socket);
  int wholeMessageLength(int sock_index, const char *operation);
  int closeFailed(int sock_index, const char *operation);
  void closeListeningSocket();

  int sock;
  int port;
  std::vector<Connection> connections;
  int max_sock;
  int max_message_size;
};

} // namespace tq
