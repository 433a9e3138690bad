/*
 * Step events carry their type tag and the step number given when made.
 */
#include "core/EventStep.h"

namespace tq {

const std::string STEP_EVENT = "tq-step";

EventStep::EventStep(int init_step_count) : step_count(init_step_count) {
  setType(STEP_EVENT);
}

int EventStep::getStepCount() const {
  return step_count;
}

} // namespace tq
