#pragma once
// Network test helpers: an object that records the network events sent to it, a plain
// blocking client socket on loopback, and the message framing written out by hand.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "core/EventNetwork.h"
#include "world/Object.h"

namespace network_test {

struct NetworkRecord {
  int label;
  int socket_index;
  int bytes;
  bool operator==(const NetworkRecord &other) const {
    return label == other.label && socket_index == other.socket_index && bytes == other.bytes;
  }
};

inline std::ostream &operator<<(std::ostream &out, const NetworkRecord &record) {
  return out << "{label " << record.label << ", index " << record.socket_index << ", bytes "
             << record.bytes << "}";
}

// Registers for "tq-network" and records every network event; on_event may answer it.
class NetworkListener : public tq::Object {
public:
  NetworkListener() { registerInterest(tq::NETWORK_EVENT); }

  int eventHandler(const tq::Event *p_event) override {
    const auto *p_network = dynamic_cast<const tq::EventNetwork *>(p_event);
    if (!p_network)
      return 0;
    records.push_back({p_network->getLabel(), p_network->getSocketIndex(), p_network->getBytes()});
    if (on_event)
      on_event(*p_network);
    return 1;
  }

  std::vector<int> labels() const {
    std::vector<int> result;
    for (const NetworkRecord &record : records)
      result.push_back(record.label);
    return result;
  }

  std::vector<NetworkRecord> records;
  std::function<void(const tq::EventNetwork &)> on_event;
};

// The 4-byte little-endian length field of a message, written out by hand.
inline std::string lengthField(std::int32_t length) {
  auto bits = static_cast<std::uint32_t>(length);
  return {static_cast<char>(bits & 0xff), static_cast<char>(bits >> 8 & 0xff),
          static_cast<char>(bits >> 16 & 0xff), static_cast<char>(bits >> 24 & 0xff)};
}

inline std::string framed(const std::string &body) {
  return lengthField(static_cast<std::int32_t>(body.size() + 4)) + body;
}

// A client on 127.0.0.1, blocking unless told otherwise; closes its socket when destroyed. A
// small receive buffer makes it a client behind a slow link.
class TestClient {
public:
  explicit TestClient(int port, int receive_buffer = 0) {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receive_buffer > 0)
      setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof(receive_buffer));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
  }
  ~TestClient() { close(); }
  TestClient(const TestClient &) = delete;
  TestClient &operator=(const TestClient &) = delete;

  bool isConnected() const { return connected; }
  int getFd() const { return fd; }

  // Sends all of bytes (blocking).
  bool send(const std::string &bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (sent <= 0)
        return false;
      done += static_cast<size_t>(sent);
    }
    return true;
  }

  // Reads exactly count bytes, waiting at most timeout_ms for each part; fewer at end of
  // stream, an error or the timeout.
  std::string receive(size_t count, int timeout_ms = 5000) {
    std::string bytes;
    while (bytes.size() < count && waitReadable(timeout_ms)) {
      std::string part(count - bytes.size(), '\0');
      ssize_t got = ::recv(fd, &part[0], part.size(), 0);
      if (got <= 0)
        break;
      bytes.append(part, 0, static_cast<size_t>(got));
    }
    return bytes;
  }

  // Reads everything until the server ends the stream, a little at a time with a pause between
  // reads, as a reader on a slow link does.
  std::string receiveSlowlyUntilEnd(size_t chunk, int pause_us) {
    std::string bytes;
    std::string part(chunk, '\0');
    while (waitReadable(10000)) {
      ssize_t got = ::recv(fd, &part[0], part.size(), 0);
      if (got <= 0)
        break;
      bytes.append(part, 0, static_cast<size_t>(got));
      usleep(static_cast<useconds_t>(pause_us));
    }
    return bytes;
  }

  // Whether the server closed the connection: end of stream or a reset within timeout_ms.
  bool seesClose(int timeout_ms = 5000) {
    char byte;
    return waitReadable(timeout_ms) && ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
  }

  // Stops sending; the server sees end of stream but may still answer.
  void shutdownWrite() { ::shutdown(fd, SHUT_WR); }

  // Closes with a reset instead of an orderly end.
  void reset() {
    linger abort_on_close{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof(abort_on_close));
    close();
  }

  void close() {
    if (fd != -1)
      ::close(fd);
    fd = -1;
  }

private:
  bool waitReadable(int timeout_ms) {
    pollfd readable{fd, POLLIN, 0};
    return poll(&readable, 1, timeout_ms) == 1;
  }

  int fd = -1;
  bool connected = false;
};

// The process's open file descriptors, to show that none is left behind.
inline int openDescriptors() {
  int count = 0;
  if (DIR *p_dir = opendir("/proc/self/fd")) {
    while (readdir(p_dir))
      count++;
    closedir(p_dir);
  }
  return count;
}

} // namespace network_test
