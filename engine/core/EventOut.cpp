/*
 * Tags each out-of-boundary event with its type when it is made.
 */
#include "core/EventOut.h"

namespace tq {

const std::string OUT_EVENT = "tq-out";

EventOut::EventOut() {
  setType(OUT_EVENT);
}

} // namespace tq
