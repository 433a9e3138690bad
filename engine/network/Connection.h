#pragma once
// One connected, non-blocking TCP socket, owned until close(), with the bytes read ahead of the
// game and the bytes still to be sent: what the socket cannot take at once waits here.
#include <string>

namespace tq {

// What fill() found out about the peer's side of the connection.
enum PeerState : int {
  PEER_FAILED = -1,
  PEER_CLOSED = 0,
  PEER_OPEN = 1,
};

class Connection {
public:
  explicit Connection(int socket);

  // The socket handle; -1 once closed.
  int getSocket() const;

  // Reads from the socket until count bytes are held or nothing more is waiting. PEER_OPEN,
  // PEER_CLOSED once the peer has sent all it will, or PEER_FAILED (errno tells why).
  PeerState fill(int count);
  // Bytes held plus bytes waiting on the socket, or -1 (errno tells why).
  int bytesWaiting() const;
  // Bytes held, read ahead by fill().
  int held() const;
  // Copies up to count held bytes into buffer and, unless peek, removes them. The bytes copied.
  int take(void *buffer, int count, bool peek);
  // The first four held bytes as a little-endian 32-bit signed integer; at least four are held.
  int heldLength() const;

  // Sends what is still queued, then as much of bytes as the socket takes at once. The bytes of
  // bytes taken (0 while earlier bytes are still queued), or -1 (errno tells why).
  int write(const void *bytes, int count);
  // Queues bytes whole behind what is already queued, unless that would hold more than limit
  // bytes, and sends what the socket takes. 0, 1 when refused for lack of room, or -1 (errno).
  int queue(const std::string &bytes, int limit);
  // Sends as much of the queue as the socket takes. 0, or -1 (errno tells why).
  int flush();

  // Closes the socket. 0, or -1 (errno tells why); the connection is closed either way.
  int close();

private:
  int socket;
  std::string inbox;
  std::string outbox;
};

} // namespace tq
