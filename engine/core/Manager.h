#pragma once
// Base of every engine service: a type name for messages, a started flag, and the table of
// objects interested in each event type that this manager delivers. The table borrows the
// objects; the world manager owns them.
#include "core/ObjectList.h"

#include <string>

namespace tq {

class Event;
class Object;

// Number of distinct event types one manager's interest table can hold.
const int MAX_EVENTS = 100;

class Manager {
public:
  Manager();
  Manager(const Manager &) = delete;
  Manager &operator=(const Manager &) = delete;

  // Whether this manager delivers events of event_type; the base delivers none.
  virtual bool isValid(std::string event_type) const;
  virtual ~Manager();
  // Marks the manager started (a warning if it already was); 0.
  virtual int startUp();
  // Marks the manager stopped (a warning if it was not started).
  virtual void shutDown();

  std::string getType() const;
  void setType(std::string new_type);
  bool isStarted() const;

  // Sends p_event to every active object registered for its type, over a snapshot of the list
  // so that handlers may change registrations. Returns how many objects were sent it.
  int onEvent(const Event *p_event) const;
  // Adds p_o to the objects sent events of event_type. 0, or -1 if the type is not valid here,
  // the table is full or the list cannot grow.
  int registerInterest(Object *p_o, std::string event_type);
  // Removes one registration of p_o for event_type. 0, or -1 if there was none.
  int unregisterInterest(Object *p_o, std::string event_type);

private:
  int findEventSlot(const std::string &event_type) const;
  void removeEventSlot(int slot);

  std::string type;
  int event_count;
  std::string event[MAX_EVENTS];
  ObjectList obj_list[MAX_EVENTS];
  bool is_started;
};

} // namespace tq
