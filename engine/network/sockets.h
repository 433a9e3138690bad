#pragma once
// The few POSIX socket calls the network manager needs to open its sockets. Each returns a
// socket handle, or -1 with the reason in error_code: an errno value, or (negative) a resolver
// error for an address or port that does not resolve.
#include <string>

namespace tq {

// A listening TCP socket on the address and port (port "0" picks a free one), non-blocking and
// with address reuse on, so a restarted game can listen again at once.
int openListeningSocket(const std::string &address, const std::string &port, int &error_code);

// A TCP connection to host and port, made blocking and then switched to non-blocking.
int openClientSocket(const std::string &host, const std::string &port, int &error_code);

// The local port a socket is bound to, or -1.
int localPort(int socket);

// The system's message for an error code from the calls above or from errno.
std::string errorText(int error_code);
// Writes that message into the log, on the line after the one that named the failing call.
void writeErrorText(int error_code);

} // namespace tq
