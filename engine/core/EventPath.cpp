#include "core/EventPath.h"

namespace tq {

const std::string PATH_EVENT = "tq-path";

// Until the sender fills it in, the event reports a search that found nothing, so a receiver
// never follows an empty path by mistake.
EventPath::EventPath() : result(0), path() {
  setType(PATH_EVENT);
}

void EventPath::setResult(int new_result) {
  result = new_result;
}

int EventPath::getResult() const {
  return result;
}

void EventPath::setPath(Path new_path) {
  path = std::move(new_path);
}

Path EventPath::getPath() const {
  return path;
}

} // namespace tq
