#pragma once

#include <string>

namespace tq {

// The type of an event that has not been given one; never dispatched.
extern const std::string UNDEFINED_EVENT;

// Base of every event: a value built by its sender, handed to receivers for the length of one
// call, carrying the type string under which objects register interest.
class Event {
public:
  Event();
  virtual ~Event();

  void setType(std::string new_type);
  std::string getType() const;

private:
  std::string event_type;
};

} // namespace tq
