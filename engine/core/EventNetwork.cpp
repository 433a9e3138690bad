/*
 * A network event carries a label, the index of the socket it concerns and a byte count. The
 * constructor sets the label through setLabel, so a bad initial label is checked like any later
 * one.
 */
#include "core/EventNetwork.h"

#include "core/LogManager.h"

namespace tq {

const std::string NETWORK_EVENT = "tq-network";
// Further type strings defined here; this file itself tags events only with NETWORK_EVENT.
const std::string CUSTOM_NETWORK_EVENT = "tq-custom-network";
const std::string KEYBOARD_NETWORK_EVENT = "tq-keyboard-network";
const std::string MOUSE_NETWORK_EVENT = "tq-mouse-network";

EventNetwork::EventNetwork(NetworkEventLabel init_label)
    : label(UNDEFINED_NETWORK_EVENT), socket_index(-1), bytes(0) {
  setType(NETWORK_EVENT);
  setLabel(init_label);
}

void EventNetwork::setLabel(NetworkEventLabel new_label) {
  // Only values from UNDEFINED_NETWORK_EVENT to NETWORK_DATA are kept; anything else is logged
  // with its number and stored as UNDEFINED_NETWORK_EVENT.
  if (new_label < UNDEFINED_NETWORK_EVENT || new_label > NETWORK_DATA) {
    LogManager::getInstance().writeLog("EventNetwork::setLabel(): Undefined type (%d).",
                                       static_cast<int>(new_label));
    label = UNDEFINED_NETWORK_EVENT;
    return;
  }
  label = new_label;
}

NetworkEventLabel EventNetwork::getLabel() const {
  return label;
}

void EventNetwork::setSocketIndex(int new_socket_index) {
  socket_index = new_socket_index;
}

int EventNetwork::getSocketIndex() const {
  return socket_index;
}

void EventNetwork::setBytes(int new_bytes) {
  bytes = new_bytes;
}

int EventNetwork::getBytes() const {
  return bytes;
}

} // namespace tq
