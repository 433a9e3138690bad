/*
 * View events get their type tag when made, and keep the tag, value and add-or-replace flag they
 * were made with, read back through the getters.
 */
#include "core/EventView.h"

namespace tq {

const std::string VIEW_EVENT = "tq-view";

EventView::EventView(std::string init_tag, int init_value, bool init_delta)
    : tag(std::move(init_tag)), value(init_value), delta(init_delta) {
  setType(VIEW_EVENT);
}

std::string EventView::getTag() const {
  return tag;
}

int EventView::getValue() const {
  return value;
}

bool EventView::getDelta() const {
  return delta;
}

} // namespace tq
