/*
 * Opens the manager's sockets: resolves a host and port with getaddrinfo, then tries each
 * resulting address in turn with either bindAndListen() for a server or connectThenUnblock() for a
 * client until one succeeds. Failures come back through error_code, which holds either an errno
 * value or a resolver code. errorText() tells these apart by sign, and writeErrorText() logs the
 * result.
 */
#include "network/sockets.h"

#include "core/LogManager.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tq {

namespace {

using SocketSetUp = int (*)(int socket, const addrinfo *p_address);

int bindAndListen(int socket, const addrinfo *p_address) {
  int reuse = 1;
  // SO_REUSEADDR lets a restarted server bind its port while old connections on it are still
  // winding down.
  if (setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse)) != 0)
    return -1;
  // Non-blocking, so an accept on this socket returns EAGAIN at once when no client is waiting.
  if (fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK) != 0)
    return -1;
  if (bind(socket, p_address->ai_addr, p_address->ai_addrlen) != 0)
    return -1;
  return listen(socket, SOMAXCONN);
}

int connectThenUnblock(int socket, const addrinfo *p_address) {
  int result;
  // The socket is still blocking here, so this call returns only once the connection is made or
  // refused; it is made non-blocking afterwards.
  do
    result = connect(socket, p_address->ai_addr, p_address->ai_addrlen);
  while (result != 0 && errno == EINTR);
  if (result != 0)
    return -1;
  return fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK);
}

// Tries each address that host and port resolve to until set_up succeeds on a socket for it.
int openSocket(const char *host, const std::string &port, int flags, SocketSetUp set_up,
               int &error_code) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = flags;
  addrinfo *p_addresses = nullptr;
  int resolved = getaddrinfo(host, port.c_str(), &hints, &p_addresses);
  if (resolved != 0) {
    // EAI_SYSTEM means the resolver failed inside a system call, and errno holds the reason.
    error_code = resolved == EAI_SYSTEM ? errno : resolved;
    return -1;
  }
  // Each failed attempt below overwrites this, so after a total failure error_code names the last
  // address's error.
  error_code = EADDRNOTAVAIL;
  int result = -1;
  // The loop stops at the first address whose set-up succeeds.
  for (const addrinfo *p_a = p_addresses; p_a && result == -1; p_a = p_a->ai_next) {
    int socket = ::socket(p_a->ai_family, p_a->ai_socktype | SOCK_CLOEXEC, p_a->ai_protocol);
    if (socket == -1) {
      error_code = errno;
      continue;
    }
    if (set_up(socket, p_a) == 0) {
      result = socket;
    } else {
      error_code = errno;
      ::close(socket);
    }
  }
  freeaddrinfo(p_addresses);
  return result;
}

} // namespace

int openListeningSocket(const std::string &address, const std::string &port, int &error_code) {
  // AI_NUMERICHOST takes the address as a numeric literal without any name lookup, and AI_PASSIVE
  // lets a null host mean any local address.
  return openSocket(address.c_str(), port, AI_PASSIVE | AI_NUMERICHOST, bindAndListen, error_code);
}

int openClientSocket(const std::string &host, const std::string &port, int &error_code) {
  return openSocket(host.c_str(), port, 0, connectThenUnblock, error_code);
}

int localPort(int socket) {
  sockaddr_storage address{};
  socklen_t size = sizeof(address);
  if (getsockname(socket, reinterpret_cast<sockaddr *>(&address), &size) != 0)
    return -1;
  // The port is read from whichever address family the socket ended up with; any other family
  // gives -1.
  if (address.ss_family == AF_INET)
    return ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port);
  if (address.ss_family == AF_INET6)
    return ntohs(reinterpret_cast<const sockaddr_in6 &>(address).sin6_port);
  return -1;
}

std::string errorText(int error_code) {
  // Resolver errors are negative on this platform, errno values positive.
  return error_code < 0 ? gai_strerror(error_code) : std::strerror(error_code);
}

void writeErrorText(int error_code) {
  LogManager::getInstance().writeLog("\t%d - %s", error_code, errorText(error_code).c_str());
}

} // namespace tq
