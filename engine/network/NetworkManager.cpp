/*
 * A single manager holds the listening socket, a vector of Connection objects indexed by
 * sock_index, and a ClosingConnections that takes closed ones over. Clients arrive through
 * accept() or acceptWaiting(), then acceptSocket(), admit() and addConnection(). Outgoing
 * connections come through connect() and addConnection(). Each new connection gets its position in
 * the vector as its index, and an accept event announces it. genDataEvents() and receiveMessage()
 * both read through wholeMessageLength(), which closes the connection on a bad length, a failed
 * read or a finished peer. close() hands the connection to closing, sends a close event and then
 * erases the vector entry, so later indices shift down by one. listen() and connect() need
 * startUp() to have run first.
 */
#include "network/NetworkManager.h"

#include "core/Config.h"
#include "core/EventNetwork.h"
#include "core/LogManager.h"
#include "core/platform.h"
#include "network/Connection.h"
#include "network/sockets.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace tq {

const std::string DEFAULT_PORT = "9876";

namespace {

// The 4-byte little-endian length field of a message of size bytes, length included.
std::string lengthField(int size) {
  // Lowest byte first: a size of 260 gives the bytes 0x04 0x01 0x00 0x00.
  std::string field(LENGTH_FIELD_SIZE, '\0');
  for (int i = 0; i < LENGTH_FIELD_SIZE; i++)
    field[i] = static_cast<char>((static_cast<unsigned int>(size) >> (8 * i)) & 0xff);
  return field;
}

void sendNetworkEvent(const NetworkManager &network_manager, NetworkEventLabel label,
                      int sock_index, int bytes) {
  // The event lives on the stack and is handed to onEvent() by address, so it exists only for the
  // duration of the handlers' calls.
  EventNetwork event(label);
  event.setSocketIndex(sock_index);
  event.setBytes(bytes);
  network_manager.onEvent(&event);
}

long long secondsToMicroseconds(float seconds) {
  // Zero or negative seconds give 0, which turns idle closing off and makes a closing connection's
  // deadline the moment it is closed; 2.5 s gives 2500000.
  return seconds > 0 ? static_cast<long long>(static_cast<double>(seconds) * 1e6) : 0;
}

} // namespace

NetworkManager::NetworkManager()
    : sock(-1), port(-1), max_sock(1), max_message_size(DEFAULT_MAX_MESSAGE_SIZE), idle_limit(0),
      closing_time(0), time_source(clockMicroseconds) {
  setType("NetworkManager");
}

NetworkManager &NetworkManager::getInstance() {
  static NetworkManager network_manager;
  return network_manager;
}

bool NetworkManager::isValid(std::string event_type) const {
  if (event_type == NETWORK_EVENT || event_type == KEYBOARD_NETWORK_EVENT ||
      event_type == MOUSE_NETWORK_EVENT || event_type == CUSTOM_NETWORK_EVENT)
    return true;
  LogManager::getInstance().writeLog(
      "NetworkManager::isValid(): Error! NetworkManager does not handle %s.", event_type.c_str());
  return false;
}

int NetworkManager::startUp() {
  const Config &config = Config::getInstance();
  // Both limits are read once here, so later changes to the configuration take effect only at the
  // next startUp().
  idle_limit = secondsToMicroseconds(config.getNetworkIdleTimeout());
  closing_time = secondsToMicroseconds(config.getNetworkCloseTimeout());
  Manager::startUp();
  LogManager::getInstance().writeLog(5, "NetworkManager::startUp(): successfully started.");
  return 0;
}

void NetworkManager::shutDown() {
  // Always closes index 0, because each close moves the remaining connections down; each one still
  // gets its close event.
  while (!connections.empty())
    close(0);
  // Called after every connection has been added to closing, so one wait covers them all, bounded
  // by the earliest deadline.
  closing.finishAll();
  closeListeningSocket();
  Manager::shutDown();
  LogManager::getInstance().writeLog(5, "NetworkManager::shutDown(): successfully stopped.");
}

void NetworkManager::closeListeningSocket() {
  if (sock == -1)
    return;
  if (::close(sock) != 0) {
    int error = errno;
    LogManager::getInstance().writeLog("NetworkManager::shutDown(): Error! close() returned:");
    writeErrorText(error);
  }
  // The handle is given up even when close() failed, so isServer() turns false either way.
  sock = -1;
  port = -1;
}

int NetworkManager::listen(std::string new_port, std::string address) {
  LogManager &log_manager = LogManager::getInstance();
  if (!isStarted()) {
    log_manager.writeLog("%s not started!", getType().c_str());
    return -1;
  }
  if (isServer()) {
    log_manager.writeLog("NetworkManager::listen(): Error! Already listening on port %d.", port);
    return -1;
  }
  int error = 0;
  int new_sock = openListeningSocket(address, new_port, error);
  if (new_sock == -1) {
    log_manager.writeLog("NetworkManager::listen(): Error! Cannot listen on %s port %s:",
                         address.c_str(), new_port.c_str());
    writeErrorText(error);
    return -1;
  }
  sock = new_sock;
  // Reads the bound port back from the socket, so a request for port "0" reports the port the
  // system chose.
  port = localPort(sock);
  log_manager.writeLog(1, "NetworkManager::listen(): Listening on %s port %d.", address.c_str(),
                       port);
  return 0;
}

int NetworkManager::getPort() const {
  return port;
}

bool NetworkManager::isServer() const {
  return sock != -1;
}

int NetworkManager::accept() {
  int new_sock = acceptSocket();
  // -1 or -2 from acceptSocket() pass straight through; admit() adds -1 at the limit or else the
  // new index.
  return new_sock < 0 ? new_sock : admit(new_sock);
}

int NetworkManager::acceptWaiting() {
  int accepted = 0;
  // As many as the listening queue holds: a step's work stays bounded however fast they come.
  for (int i = 0; i < SOMAXCONN; i++) {
    int new_sock = acceptSocket();
    // Stops at the first -1 (queue empty) or -2 (error).
    if (new_sock < 0)
      break;
    // A client refused at the limit is closed inside admit(), so the loop goes on and drains the
    // rest of the queue instead of leaving them waiting.
    if (admit(new_sock) >= 0)
      accepted++;
  }
  return accepted;
}

// A new client's socket, -1 when none is waiting, or -2 on error or when not a server.
int NetworkManager::acceptSocket() {
  LogManager &log_manager = LogManager::getInstance();
  if (sock == -1) {
    log_manager.writeLog("NetworkManager::accept(): Error! Not setup as server.");
    return -2;
  }
  sockaddr_storage address{};
  socklen_t size = sizeof(address);
  int new_sock =
      accept4(sock, reinterpret_cast<sockaddr *>(&address), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (new_sock == -1) {
    int error = errno;
    if (error == EAGAIN || error == EWOULDBLOCK) {
      log_manager.writeLog(15, "NetworkManager::accept(): No new connection. Not blocking.");
      return -1;
    }
    log_manager.writeLog("NetworkManager::accept(): Error! accept() returned:");
    writeErrorText(error);
    return -2;
  }
  return new_sock;
}

// Adds a new client's connection, or closes it at the limit of connections (-1).
int NetworkManager::admit(int new_sock) {
  LogManager &log_manager = LogManager::getInstance();
  if (getNumConnections() >= max_sock) {
    log_manager.writeLog(
        1, "NetworkManager::accept(): Warning! accept() connection, but at limit (%d).", max_sock);
    log_manager.writeLog(1, "\tUse NM.setMaxSockets() to change.");
    ::close(new_sock);
    return -1;
  }
  log_manager.writeLog(1, "NetworkManager::accept(): New connection.");
  return addConnection(new_sock);
}

int NetworkManager::connect(std::string host, std::string new_port) {
  LogManager &log_manager = LogManager::getInstance();
  if (!isStarted()) {
    log_manager.writeLog("%s not started!", getType().c_str());
    return -1;
  }
  int error = 0;
  int new_sock = openClientSocket(host, new_port, error);
  if (new_sock == -1) {
    log_manager.writeLog("NetworkManager::connect(): Error! Cannot connect to %s port %s:",
                         host.c_str(), new_port.c_str());
    writeErrorText(error);
    return -1;
  }
  log_manager.writeLog(1, "NetworkManager::connect(): Connected to %s port %s.", host.c_str(),
                       new_port.c_str());
  return addConnection(new_sock);
}

int NetworkManager::addConnection(int new_sock) {
  // The index is the size before the push, which is the position emplace_back gives the new entry.
  int sock_index = getNumConnections();
  connections.emplace_back(new_sock);
  // The event goes out after the entry exists, so handlers can already use the index.
  sendNetworkEvent(*this, NETWORK_ACCEPT, sock_index, 0);
  return sock_index;
}

bool NetworkManager::isConnected(int sock_index) const {
  return sock_index >= 0 && sock_index < getNumConnections() &&
         connections[sock_index].getSocket() >= 0;
}

int NetworkManager::isData(int sock_index) const {
  LogManager &log_manager = LogManager::getInstance();
  if (!isConnected(sock_index)) {
    log_manager.writeLog("NetworkManager::isData(): Error! Sock index %d not connected.",
                         sock_index);
    return -1;
  }
  // Counts bytes already read ahead as well as those the kernel holds, so data pulled in by an
  // earlier fill() is not missed.
  int waiting = connections[sock_index].bytesWaiting();
  if (waiting == -1) {
    int error = errno;
    log_manager.writeLog("NetworkManager::isData(): Error! ioctl()/ioctlsocket() returned:");
    writeErrorText(error);
  }
  return waiting;
}

void NetworkManager::checkConnections() {
  // Runs every step, even with idle closing off, so closed connections keep draining.
  closing.sendQueued();
  if (idle_limit > 0)
    closeIdle();
}

void NetworkManager::closeIdle() {
  // One reading of the time serves every connection in this pass.
  const long long now = time_source();
  for (int i = 0; i < getNumConnections();) {
    // With a 5 s limit, a connection last heard at 10 s is kept at 14.9 s and closed at 15 s or
    // later, since 15 - 10 is not below 5.
    if (now - connections[i].heardAt(now) < idle_limit) {
      i++;
      continue;
    }
    LogManager::getInstance().writeLog(
        "NetworkManager::checkConnections(): Connection %d sent nothing for %.1f s. Closing it.",
        i, static_cast<double>(idle_limit) / 1e6);
    // Later connections move down into this index.
    close(i);
  }
}

int NetworkManager::genDataEvents(int sock_index) {
  if (!isConnected(sock_index))
    return 0;
  Connection &connection = connections[sock_index];
  // A failed send was reported where it failed; the data events of a connection that cannot
  // answer stop here.
  if (!connection.hasFailed() && connection.flush() != 0) {
    int error = errno;
    LogManager::getInstance().writeLog("NetworkManager::genDataEvents(): Error! send() returned:");
    writeErrorText(error);
  }
  // Covers both a failure in the flush just above and one recorded earlier by send() or
  // sendMessage().
  if (connection.hasFailed()) {
    close(sock_index);
    return -1;
  }
  int length = wholeMessageLength(sock_index, "genDataEvents");
  // 0 means no whole message yet, -1 that the connection has just been closed.
  if (length <= 0)
    return length;
  LogManager::getInstance().writeLog(
      15, "NetworkManager::genDataEvents(): have full message (%d bytes).", length);
  // The message stays held; receiveMessage() removes it.
  sendNetworkEvent(*this, NETWORK_DATA, sock_index, length);
  return 1;
}

// A length that no message can have or a failed read closes the connection: nothing more can
// arrive that makes sense of its bytes. So does a peer that has sent all it will before the
// message is whole, once what is queued for it has gone out (it may still be reading).
int NetworkManager::wholeMessageLength(int sock_index, const char *operation) {
  Connection &connection = connections[sock_index];
  int length = 0;
  switch (connection.readMessage(max_message_size, length)) {
  case MessageState::WHOLE:
    // length counts the field itself, so a message with an empty body returns 4, still above 0.
    return length;
  case MessageState::PARTIAL:
    // Nothing is closed on PARTIAL; the held bytes wait for the next call.
    return 0;
  case MessageState::BAD_LENGTH:
    LogManager::getInstance().writeLog(
        "NetworkManager::%s(): Error! Message length %d not in range [%d,%d]. Closing "
        "connection %d.",
        operation, length, LENGTH_FIELD_SIZE, max_message_size, sock_index);
    close(sock_index);
    return -1;
  case MessageState::FAILED:
    return closeFailed(sock_index, operation);
  case MessageState::PEER_FINISHED:
    break;
  }
  // The peer has finished sending, but bytes for it are still queued and sending works, so the
  // connection stays open and this returns 0 at each poll until the queue drains or sending fails.
  if (connection.queued() > 0 && !connection.hasFailed())
    return 0;
  LogManager::getInstance().writeLog(1, "NetworkManager::%s(): Connection %d closed by peer.",
                                     operation, sock_index);
  close(sock_index);
  return -1;
}

int NetworkManager::closeFailed(int sock_index, const char *operation) {
  // errno is copied first, as logging may change it before it is printed.
  int error = errno;
  LogManager::getInstance().writeLog("NetworkManager::%s(): Error! recv() returned:", operation);
  writeErrorText(error);
  close(sock_index);
  return -1;
}

int NetworkManager::send(int sock_index, const void *bytes, int count) {
  LogManager &log_manager = LogManager::getInstance();
  if (!isConnected(sock_index)) {
    log_manager.writeLog("NetworkManager::send(): Error! Sock index %d not connected.", sock_index);
    return -1;
  }
  if (count < 0) {
    log_manager.writeLog("NetworkManager::send(): Error! Cannot send %d bytes.", count);
    return -1;
  }
  // Returns -1 silently; the failure was logged when it happened.
  if (connections[sock_index].hasFailed())
    return -1;
  int sent = connections[sock_index].write(bytes, count);
  if (sent == -1) {
    int error = errno;
    log_manager.writeLog("NetworkManager::send(): Error! send() returned:");
    writeErrorText(error);
  }
  return sent;
}

int NetworkManager::receive(int sock_index, void *buffer, int count, bool peek) {
  LogManager &log_manager = LogManager::getInstance();
  if (!isConnected(sock_index)) {
    log_manager.writeLog("NetworkManager::receive(): Error! Sock index %d not connected.",
                         sock_index);
    return -1;
  }
  if (count < 0) {
    log_manager.writeLog("NetworkManager::receive(): Error! Cannot receive %d bytes.", count);
    return -1;
  }
  Connection &connection = connections[sock_index];
  // Only PEER_FAILED is an error; after PEER_CLOSED or a short read, take() still hands over
  // whatever is held, possibly 0 bytes.
  if (connection.fill(count) == PEER_FAILED) {
    int error = errno;
    log_manager.writeLog("NetworkManager::receive(): Error! recv() returned:");
    writeErrorText(error);
    return -1;
  }
  return connection.take(buffer, count, peek);
}

int NetworkManager::sendMessage(int sock_index, const std::string &body) {
  LogManager &log_manager = LogManager::getInstance();
  if (!isConnected(sock_index)) {
    log_manager.writeLog("NetworkManager::sendMessage(): Error! Sock index %d not connected.",
                         sock_index);
    return -1;
  }
  // The body may use all but the length field: with the default 1048576 the largest body is
  // 1048572 bytes.
  if (body.size() > static_cast<size_t>(max_message_size - LENGTH_FIELD_SIZE)) {
    log_manager.writeLog(
        "NetworkManager::sendMessage(): Error! Body of %zu bytes larger than %d allow.",
        body.size(), max_message_size);
    return -1;
  }
  // Reported once, when it failed; the connection closes at its next poll.
  if (connections[sock_index].hasFailed())
    return -1;
  int size = static_cast<int>(body.size()) + LENGTH_FIELD_SIZE;
  // The limit given to queue() is one largest message, so a peer that has stopped reading can have
  // at most about one message's worth queued before sends are refused.
  int queued = connections[sock_index].queue(lengthField(size) + body, max_message_size);
  if (queued == 1) {
    log_manager.writeLog(
        "NetworkManager::sendMessage(): Warning! Connection %d not reading. Message not sent.",
        sock_index);
    return -1;
  }
  if (queued == -1) {
    int error = errno;
    log_manager.writeLog("NetworkManager::sendMessage(): Error! send() returned:");
    writeErrorText(error);
    return -1;
  }
  return 0;
}

int NetworkManager::receiveMessage(int sock_index, std::string &body) {
  if (!isConnected(sock_index)) {
    LogManager::getInstance().writeLog(
        "NetworkManager::receiveMessage(): Error! Sock index %d not connected.", sock_index);
    return -1;
  }
  int length = wholeMessageLength(sock_index, "receiveMessage");
  if (length <= 0)
    return length;
  Connection &connection = connections[sock_index];
  char length_field[LENGTH_FIELD_SIZE];
  // The length field is removed first, then the body: a length of 10 yields a 6-byte body.
  connection.take(length_field, LENGTH_FIELD_SIZE, false);
  body.resize(length - LENGTH_FIELD_SIZE);
  connection.take(&body[0], length - LENGTH_FIELD_SIZE, false);
  return length - LENGTH_FIELD_SIZE;
}

int NetworkManager::close(int sock_index) {
  if (!isConnected(sock_index)) {
    LogManager::getInstance().writeLog("NetworkManager::close(): sock_index (%d) out of range.",
                                       sock_index);
    return -1;
  }
  // The vector entry is left moved-from with socket -1; the deadline comes from the platform
  // clock, not from time_source.
  closing.add(std::move(connections[sock_index]), clockMicroseconds() + closing_time);
  // Handlers of the close event still see the connection at its index, closed; a handler that
  // closes another one moves it, so the closed entry is found again afterwards.
  sendNetworkEvent(*this, NETWORK_CLOSE, sock_index, 0);
  // Searches for the entry with socket -1 rather than using sock_index, because a close handler
  // may have closed an earlier connection and shifted this one.
  for (auto it = connections.begin(); it != connections.end(); ++it) {
    if (it->getSocket() == -1) {
      connections.erase(it);
      break;
    }
  }
  return 0;
}

int NetworkManager::getNumConnections() const {
  return static_cast<int>(connections.size());
}

void NetworkManager::setMaxSockets(int new_max) {
  // Not checked; a value at or below the current count only refuses new clients and closes none.
  max_sock = new_max;
}

int NetworkManager::getMaxSockets() const {
  return max_sock;
}

void NetworkManager::setMaxMessageSize(int new_max) {
  // No message can be shorter than its own length field, so such a limit would refuse every
  // message.
  if (new_max < LENGTH_FIELD_SIZE) {
    LogManager::getInstance().writeLog(
        "NetworkManager::setMaxMessageSize(): Warning! %d below %d bytes. Ignored.", new_max,
        LENGTH_FIELD_SIZE);
    return;
  }
  max_message_size = new_max;
}

int NetworkManager::getMaxMessageSize() const {
  return max_message_size;
}

void NetworkManager::setTimeSource(TimeSource new_time_source) {
  // Only closeIdle() reads this source; close() keeps using the platform clock.
  time_source = std::move(new_time_source);
}

} // namespace tq
