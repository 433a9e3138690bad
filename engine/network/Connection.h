#pragma once
// One connected, non-blocking stream socket, owned until close(), with the bytes read ahead of
// the game and the bytes still to be sent: what the socket cannot take at once waits here.
#include <string>

namespace tq {

// Bytes of the length field that starts every message: a little-endian 32-bit signed integer,
// the whole message's length, itself included.
const int LENGTH_FIELD_SIZE = 4;

// What fill() found out about the peer's side of the connection.
enum PeerState : int {
  PEER_FAILED = -1,
  PEER_CLOSED = 0,
  PEER_OPEN = 1,
};

// What readMessage() found at the head of the connection.
enum class MessageState {
  // A whole message is held; its length is known.
  WHOLE,
  // Part of one, or nothing yet.
  PARTIAL,
  // A length field that no message can have.
  BAD_LENGTH,
  // The peer has sent all it will, and no whole message is left.
  PEER_FINISHED,
  // Reading failed (errno tells why).
  FAILED,
};

class Connection {
public:
  explicit Connection(int socket);
  Connection(Connection &&other) noexcept;
  Connection &operator=(Connection &&other) noexcept;
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;
  // Closes the socket if it is still open.
  ~Connection();

  // The socket handle; -1 once closed or moved away.
  int getSocket() const;

  // Reads from the socket until count bytes are held or nothing more is waiting. PEER_OPEN,
  // PEER_CLOSED once the peer has sent all it will, or PEER_FAILED (errno tells why).
  PeerState fill(int count);
  // Reads ahead only as far as the message at the head needs, so a peer can make the connection
  // hold no more than one message of max_message_size bytes. Sets length once the length field
  // is in (for WHOLE and BAD_LENGTH).
  MessageState readMessage(int max_message_size, int &length);
  // Bytes held plus bytes waiting on the socket, or -1 (errno tells why).
  int bytesWaiting() const;
  // Bytes held, read ahead by fill().
  int held() const;
  // Copies up to count held bytes into buffer and, unless peek, removes them. The bytes copied.
  int take(void *buffer, int count, bool peek);
  // The first four held bytes as a little-endian 32-bit signed integer; at least four are held.
  int heldLength() const;
  // When the peer was last heard from: now, if it has sent anything since the last call (or
  // this is the first), else the time noted before.
  long long heardAt(long long now);

  // Sends what is still queued, then as much of bytes as the socket takes at once. The bytes of
  // bytes taken (0 while earlier bytes are still queued), or -1 (errno tells why).
  int write(const void *bytes, int count);
  // Queues bytes whole behind what is already queued, unless that would hold more than limit
  // bytes, and sends what the socket takes. 0, 1 when refused for lack of room, or -1 (errno).
  int queue(const std::string &bytes, int limit);
  // Sends as much of the queue as the socket takes. 0, or -1 (errno tells why).
  int flush();
  // Bytes queued and not yet taken by the socket.
  int queued() const;
  // Whether sending has failed for good (the peer reset or is gone): nothing more can go out.
  bool hasFailed() const;

  // Closes the socket, first reading what the peer sent and nobody read, so that the system
  // still delivers what it holds for the peer rather than resetting. 0, or -1 (errno tells
  // why); the connection is closed either way.
  int close();

private:
  int sendFailed();
  void discardInput();

  int socket;
  std::string inbox;
  std::string outbox;
  bool failed;
  // Bytes the peer had sent by the last heardAt(), and when that count last grew.
  long long bytes_read;
  long long heard_bytes;
  long long last_heard;
};

} // namespace tq
