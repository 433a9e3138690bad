/*
 * Wraps one non-blocking stream socket with two byte strings: inbox holds bytes read ahead by
 * fill(), and outbox holds bytes the socket has not yet taken. readMessage() calls fill() twice,
 * first for the length field and then for the whole message, so reading stops at the end of the
 * message at the head; take() then removes bytes from the front of inbox. Every send path calls
 * flush() first, so queued bytes leave before new ones, and a hard send error sets failed, after
 * which flush() refuses at once. A move hands the socket over and leaves -1 behind, so only one
 * object closes a given handle.
 */
#include "network/Connection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace tq {

namespace {

bool wouldBlock(int error) {
  return error == EAGAIN || error == EWOULDBLOCK;
}

// Most bytes asked of the socket in one read.
const int READ_CHUNK = 64 * 1024;

} // namespace

Connection::Connection(int new_socket)
    : socket(new_socket), failed(false), bytes_read(0), heard_bytes(0), last_heard(-1) {}

Connection::Connection(Connection &&other) noexcept
    : socket(std::exchange(other.socket, -1)), inbox(std::move(other.inbox)),
      outbox(std::move(other.outbox)), failed(other.failed), bytes_read(other.bytes_read),
      heard_bytes(other.heard_bytes), last_heard(other.last_heard) {}

Connection &Connection::operator=(Connection &&other) noexcept {
  if (this != &other) {
    // The socket this object already holds is closed before it takes other's; otherwise that
    // handle would be lost open.
    if (socket != -1)
      ::close(socket);
    socket = std::exchange(other.socket, -1);
    inbox = std::move(other.inbox);
    outbox = std::move(other.outbox);
    failed = other.failed;
    bytes_read = other.bytes_read;
    heard_bytes = other.heard_bytes;
    last_heard = other.last_heard;
  }
  return *this;
}

Connection::~Connection() {
  if (socket != -1)
    ::close(socket);
}

int Connection::getSocket() const {
  return socket;
}

PeerState Connection::fill(int count) {
  while (held() < count) {
    int old_size = held();
    // Each read asks for what is missing, capped at READ_CHUNK; for count 100000 and nothing held,
    // the first read asks 65536 and, if all arrive, the next asks 34464.
    int want = std::min(count - old_size, READ_CHUNK);
    inbox.resize(old_size + want);
    ssize_t got = recv(socket, &inbox[old_size], want, MSG_DONTWAIT);
    // Shrinks inbox back to old_size plus what recv gave; a result of -1 counts as 0, so a failed
    // read leaves inbox as it was.
    inbox.resize(old_size + std::max<ssize_t>(got, 0));
    if (got > 0) {
      bytes_read += got;
      continue;
    }
    // A result of 0 is the peer's orderly shutdown: nothing more will come.
    if (got == 0)
      return PEER_CLOSED;
    if (errno == EINTR)
      continue;
    // EAGAIN means nothing more is waiting right now, so this reports PEER_OPEN even with fewer
    // than count bytes held.
    return wouldBlock(errno) ? PEER_OPEN : PEER_FAILED;
  }
  return PEER_OPEN;
}

MessageState Connection::readMessage(int max_message_size, int &length) {
  PeerState state = fill(LENGTH_FIELD_SIZE);
  // A PEER_CLOSED result still lets a length field that arrived before the shutdown be parsed, so
  // the last message is not lost.
  if (state != PEER_FAILED && held() >= LENGTH_FIELD_SIZE) {
    length = heldLength();
    // The length includes its own four bytes, so less than four is impossible; a field with its
    // top bit set reads as negative and also lands here.
    if (length < LENGTH_FIELD_SIZE || length > max_message_size)
      return MessageState::BAD_LENGTH;
    state = fill(length);
    if (state != PEER_FAILED && held() >= length)
      return MessageState::WHOLE;
  }
  if (state == PEER_FAILED)
    return MessageState::FAILED;
  return state == PEER_CLOSED ? MessageState::PEER_FINISHED : MessageState::PARTIAL;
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
  // Byte 0 is the lowest: bytes 0x10 0x01 0x00 0x00 give 0x0110, which is 272.
  auto length = static_cast<unsigned int>(p_bytes[0]) | static_cast<unsigned int>(p_bytes[1]) << 8 |
                static_cast<unsigned int>(p_bytes[2]) << 16 |
                static_cast<unsigned int>(p_bytes[3]) << 24;
  return static_cast<int>(length);
}

long long Connection::heardAt(long long now) {
  int waiting = 0;
  if (ioctl(socket, FIONREAD, &waiting) != 0)
    waiting = 0;
  // Counts bytes read plus bytes the kernel holds unread; the total grows only when the peer
  // sends. With 100 read and 20 waiting it is 120, and a later call seeing 120 again keeps the old
  // last_heard.
  const long long heard = bytes_read + waiting;
  if (last_heard < 0 || heard != heard_bytes) {
    heard_bytes = heard;
    last_heard = now;
  }
  return last_heard;
}

int Connection::write(const void *bytes, int count) {
  if (flush() != 0)
    return -1;
  // A non-empty outbox after flush() means the socket is full; sending now would put these bytes
  // ahead of the queued ones.
  if (!outbox.empty())
    return 0;
  ssize_t sent;
  do
    sent = send(socket, bytes, count, MSG_DONTWAIT | MSG_NOSIGNAL);
  while (sent < 0 && errno == EINTR);
  if (sent < 0)
    return wouldBlock(errno) ? 0 : sendFailed();
  return static_cast<int>(sent);
}

int Connection::queue(const std::string &bytes, int limit) {
  if (flush() != 0)
    return -1;
  // The limit is checked only when something is already stuck: with limit 1048576, 900000 queued
  // and a 200000-byte message, the message is refused with 1; an empty outbox takes a message of
  // any size.
  if (!outbox.empty() && outbox.size() + bytes.size() > static_cast<size_t>(limit))
    return 1;
  outbox += bytes;
  return flush();
}

int Connection::flush() {
  if (failed)
    return -1;
  while (!outbox.empty()) {
    // MSG_NOSIGNAL makes a vanished peer show up as an error from send rather than as a signal to
    // the process.
    ssize_t sent = send(socket, outbox.data(), outbox.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR)
      continue;
    if (sent < 0)
      return wouldBlock(errno) ? 0 : sendFailed();
    // A partial send drops only the bytes taken; the rest stays at the front for the next pass.
    outbox.erase(0, sent);
  }
  return 0;
}

int Connection::queued() const {
  return static_cast<int>(outbox.size());
}

bool Connection::hasFailed() const {
  return failed;
}

// On a stream socket, a failed send other than a full buffer means the peer is gone.
int Connection::sendFailed() {
  failed = true;
  return -1;
}

void Connection::discardInput() {
  inbox.clear();
  char scrap[4096];
  // Bounded, so that a peer that never stops sending cannot hold the close.
  for (int i = 0; i < 256 && recv(socket, scrap, sizeof scrap, MSG_DONTWAIT) > 0; i++) {
  }
}

int Connection::close() {
  if (socket == -1)
    return 0;
  discardInput();
  int result = ::close(socket);
  socket = -1;
  // Whatever was still queued is dropped with the socket, so queued() reads 0 afterwards.
  outbox.clear();
  return result;
}

} // namespace tq
