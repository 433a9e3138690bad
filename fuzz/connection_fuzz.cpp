// The bytes a peer sends, in chunks whose sizes the input chooses, through a connection's framing
// and read-ahead: every whole message is taken off and answered, and what is taken must be what
// its length field announced. The peer finally stops sending, and the rest is framed to the end.
#include "fuzzSupport.h"

#include "network/Connection.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Small, so that inputs reach both sides of the limit.
const int MAX_MESSAGE_SIZE = 512;

// Takes every whole message off; false once the connection has nothing more to give.
bool takeMessages(tq::Connection &connection) {
  for (;;) {
    int length = 0;
    switch (connection.readMessage(MAX_MESSAGE_SIZE, length)) {
    case tq::MessageState::WHOLE: {
      std::string message(static_cast<size_t>(length), '\0');
      char peeked[tq::LENGTH_FIELD_SIZE];
      if (connection.take(peeked, tq::LENGTH_FIELD_SIZE, true) != tq::LENGTH_FIELD_SIZE ||
          connection.take(&message[0], length, false) != length)
        std::abort();
      if (message.compare(0, tq::LENGTH_FIELD_SIZE, peeked, tq::LENGTH_FIELD_SIZE) != 0)
        std::abort();
      connection.queue(message, 4 * MAX_MESSAGE_SIZE);
      break;
    }
    case tq::MessageState::PARTIAL:
      return true;
    default:
      return false;
    }
  }
}

// Reads what the connection sent back, so that its answers keep flowing.
void drainAnswers(int peer) {
  char scrap[4096];
  while (recv(peer, scrap, sizeof scrap, MSG_DONTWAIT) > 0) {
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0)
    return 0;
  const int peer = ends[1];
  tq::Connection connection(ends[0]);
  bool open = true;
  for (size_t at = 0; at < size && open;) {
    // Each chunk: one byte giving its size, then that many bytes (or what is left).
    const size_t chunk = std::min<size_t>(data[at] + 1u, size - at - 1);
    at++;
    if (send(peer, data + at, chunk, MSG_NOSIGNAL) < 0)
      break;
    at += chunk;
    open = takeMessages(connection);
    connection.flush();
    drainAnswers(peer);
  }
  shutdown(peer, SHUT_WR);
  while (open && takeMessages(connection))
    drainAnswers(peer);
  connection.close();
  close(peer);
  return 0;
}
