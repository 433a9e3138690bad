#include "network/Connection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tq {

namespace {

bool wouldBlock(int error) {
  return error == EAGAIN || error == EWOULDBLOCK;
}

// Most bytes asked of the socket in one read.
const int READ_CHUNK = 64 * 1024;

} // namespace

Connection::Connection(int new_socket) : socket(new_socket) {}

int Connection::getSocket() const {
  return socket;
}

PeerState Connection::fill(int count) {
  while (held() < count) {
    int old_size = held();
    int want = std::min(count - old_size, READ_CHUNK);
    inbox.resize(old_size + want);
    ssize_t got = recv(socket, &inbox[old_size], want, MSG_DONTWAIT);
    inbox.resize(old_size + std::max<ssize_t>(got, 0));
    if (got > 0)
      continue;
    if (got == 0)
      return PEER_CLOSED;
    if (errno == EINTR)
      continue;
    return wouldBlock(errno) ? PEER_OPEN : PEER_FAILED;
  }
  return PEER_OPEN;
}

int Connection::bytesWaiting() const {
  int waiting = 0;
  if (ioctl(socket, FIONREAD, &waiting) != 0)
    return -1;
  return held() + waiting;
}

int Connection::held() const {
  return static_cast<int>(inbox.size());
}

int Connection::take(void *buffer, int count, bool peek) {
  int taken = std::min(count, held());
  std::memcpy(buffer, inbox.data(), taken);
  if (!peek)
    inbox.erase(0, taken);
  return taken;
}

int Connection::heldLength() const {
  const auto *p_bytes = reinterpret_cast<const unsigned char *>(inbox.data());
  auto length = static_cast<unsigned int>(p_bytes[0]) | static_cast<unsigned int>(p_bytes[1]) << 8 |
                static_cast<unsigned int>(p_bytes[2]) << 16 |
                static_cast<unsigned int>(p_bytes[3]) << 24;
  return static_cast<int>(length);
}

int Connection::write(const void *bytes, int count) {
  if (flush() != 0)
    return -1;
  if (!outbox.empty())
    return 0;
  ssize_t sent;
  do
    sent = send(socket, bytes, count, MSG_DONTWAIT | MSG_NOSIGNAL);
  while (sent < 0 && errno == EINTR);
  if (sent < 0)
    return wouldBlock(errno) ? 0 : -1;
  return static_cast<int>(sent);
}

int Connection::queue(const std::string &bytes, int limit) {
  if (flush() != 0)
    return -1;
  if (!outbox.empty() && outbox.size() + bytes.size() > static_cast<size_t>(limit))
    return 1;
  outbox += bytes;
  return flush();
}

int Connection::flush() {
  while (!outbox.empty()) {
    ssize_t sent = send(socket, outbox.data(), outbox.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR)
      continue;
    if (sent < 0)
      return wouldBlock(errno) ? 0 : -1;
    outbox.erase(0, sent);
  }
  return 0;
}

int Connection::close() {
  int result = ::close(socket);
  socket = -1;
  inbox.clear();
  outbox.clear();
  return result;
}

} // namespace tq
