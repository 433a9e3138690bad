#pragma once
// Connections the game has closed while bytes for their peers were still queued: each stays
// open, sending, until its bytes are all out, sending fails, or its time is up, and is then
// closed; what could not go out is reported in one log line.
#include <vector>

#include "network/Connection.h"

namespace tq {

class ClosingConnections {
public:
  // Takes a closed connection over: closed at once when nothing is queued, otherwise kept until
  // deadline (microseconds on the platform's clock) at the latest.
  void add(Connection connection, long long deadline);
  // Sends what each one still holds, without waiting, and closes those that are done.
  void sendQueued();
  // Waits for every one to send what it holds, or for the earliest deadline among them, and
  // closes them all.
  void finishAll();
  bool empty() const;

private:
  struct Closing {
    Connection connection;
    long long deadline;
  };

  static void finish(Connection &connection);

  std::vector<Closing> closings;
};

} // namespace tq
