#pragma once

#include "core/Event.h"

#include <string>

namespace tq {

extern const std::string NETWORK_EVENT;
// Types that objects may register for with the network manager; the engine never sends them.
extern const std::string CUSTOM_NETWORK_EVENT;
extern const std::string KEYBOARD_NETWORK_EVENT;
extern const std::string MOUSE_NETWORK_EVENT;

enum NetworkEventLabel : int {
  UNDEFINED_NETWORK_EVENT = -1,
  // A client connection was accepted.
  NETWORK_ACCEPT = 0,
  // Valid, but nothing sends it.
  NETWORK_RESERVED = 1,
  // A connection was closed.
  NETWORK_CLOSE = 2,
  // A complete message is waiting.
  NETWORK_DATA = 3,
};

// Something that happened on one of the network manager's connections.
class EventNetwork : public Event {
public:
  explicit EventNetwork(NetworkEventLabel init_label);

  // Stores an undefined label instead of a value outside the enumeration, with a log line.
  void setLabel(NetworkEventLabel new_label);
  NetworkEventLabel getLabel() const;
  void setSocketIndex(int new_socket_index);
  int getSocketIndex() const;
  void setBytes(int new_bytes);
  int getBytes() const;

private:
  NetworkEventLabel label;
  int socket_index;
  int bytes;
};

} // namespace tq
