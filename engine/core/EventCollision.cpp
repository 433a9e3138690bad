/*
 * Keeps the two colliding objects as borrowed pointers plus the position, and tags itself
 * COLLISION_EVENT at construction.
 */
#include "core/EventCollision.h"

namespace tq {

const std::string COLLISION_EVENT = "tq-collision";

EventCollision::EventCollision(Object *p_o1, Object *p_o2, Vector position)
    : pos(position), p_obj1(p_o1), p_obj2(p_o2) {
  setType(COLLISION_EVENT);
}

Object *EventCollision::getObject1() const {
  return p_obj1;
}

Object *EventCollision::getObject2() const {
  return p_obj2;
}

Vector EventCollision::getPosition() const {
  return pos;
}

} // namespace tq
