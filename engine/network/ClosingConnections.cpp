/*
 * Keeps connections open after close is requested until their queued bytes are sent, they fail, or
 * their deadline passes, and then closes them. add flushes once and closes at once when nothing is
 * left to send. sendQueued retries every pending connection without waiting, and finishAll waits
 * on their sockets until every one is done. Deadlines are compared with clockMicroseconds().
 */
#include "network/ClosingConnections.h"

#include "core/LogManager.h"
#include "core/platform.h"
#include "network/sockets.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <utility>

namespace tq {

namespace {

// Longest single wait in finishAll(), so that its deadline is checked often enough.
const int WAIT_SLICE_MS = 50;

} // namespace

void ClosingConnections::add(Connection connection, long long deadline) {
  connection.flush();
  if (connection.queued() == 0 || connection.hasFailed())
    finish(connection);
  else
    closings.push_back({std::move(connection), deadline});
}

void ClosingConnections::sendQueued() {
  const long long now = clockMicroseconds();
  // Returns true for a connection that it has just finished and closed, so remove_if drops that
  // connection from the list.
  auto done = [now](Closing &closing) {
    closing.connection.flush();
    if (closing.connection.queued() > 0 && !closing.connection.hasFailed() &&
        now < closing.deadline)
      return false;
    finish(closing.connection);
    return true;
  };
  closings.erase(std::remove_if(closings.begin(), closings.end(), done), closings.end());
}

void ClosingConnections::finishAll() {
  for (sendQueued(); !closings.empty(); sendQueued()) {
    std::vector<pollfd> sockets;
    // The earliest deadline among them bounds the wait.
    long long deadline = closings.front().deadline;
    for (const Closing &closing : closings) {
      sockets.push_back({closing.connection.getSocket(), POLLOUT, 0});
      deadline = std::min(deadline, closing.deadline);
    }
    const long long left_us = deadline - clockMicroseconds();
    if (left_us <= 0) {
      for (Closing &closing : closings)
        finish(closing.connection);
      closings.clear();
      return;
    }
    // One millisecond is added so the wait does not end just before the deadline, and the wait is
    // capped at WAIT_SLICE_MS: 120000 microseconds left gives 50 ms. The result of poll is not
    // read; the next sendQueued sees what became writable.
    const int wait_ms = static_cast<int>(std::min<long long>(left_us / 1000 + 1, WAIT_SLICE_MS));
    poll(sockets.data(), sockets.size(), wait_ms);
  }
}

bool ClosingConnections::empty() const {
  return closings.empty();
}

void ClosingConnections::finish(Connection &connection) {
  LogManager &log_manager = LogManager::getInstance();
  if (connection.queued() > 0)
    log_manager.writeLog("NetworkManager::close(): Warning! %d queued bytes not delivered.",
                         connection.queued());
  if (connection.close() != 0) {
    int error = errno;
    log_manager.writeLog("NetworkManager::close(): Error! close() returned:");
    writeErrorText(error);
  }
}

} // namespace tq
