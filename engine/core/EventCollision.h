#pragma once

#include "core/Event.h"
#include "core/Vector.h"

#include <string>

namespace tq {

class Object;

extern const std::string COLLISION_EVENT;

// Tells two objects that they ran into each other: the one that moved, the one it hit, and
// where. Borrows both objects.
class EventCollision : public Event {
public:
  EventCollision(Object *p_o1, Object *p_o2, Vector position);

  Object *getObject1() const;
  Object *getObject2() const;
  Vector getPosition() const;

private:
  Vector pos;
  Object *p_obj1;
  Object *p_obj2;
};

} // namespace tq
