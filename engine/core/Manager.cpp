/*
 * Each manager keeps a fixed table that pairs each event type with the list of objects registered
 * for it. registerInterest adds a type on its first use, and unregisterInterest removes a type
 * once its list is empty. onEvent finds the type and delivers the event to the active objects in
 * its list. Types stay unique in the table because registration always looks for an existing slot
 * first.
 */
#include "core/Manager.h"

#include "core/Event.h"
#include "core/LogManager.h"
#include "core/ObjectListIterator.h"
#include "world/Object.h"

namespace tq {

namespace {

// Sends p_event to each active object of the list in order; returns how many were sent it.
int deliverToActive(const ObjectList &list, const Event *p_event) {
  int count = 0;
  for (ObjectListIterator li(&list); !li.isDone(); li.next()) {
    Object *p_o = li.currentObject();
    // Inactive objects stay registered but are skipped and not counted.
    if (!p_o->isActive())
      continue;
    p_o->eventHandler(p_event);
    count++;
  }
  return count;
}

} // namespace

Manager::Manager() : type("Manager"), event_count(0), is_started(false) {}

Manager::~Manager() = default;

// The base rejects every type, so a plain Manager can neither take registrations nor deliver
// events.
bool Manager::isValid(std::string) const {
  return false;
}

int Manager::startUp() {
  if (is_started)
    LogManager::getInstance().writeLog(1, "Manager::startUp(): Warning! %s already started.",
                                       type.c_str());
  is_started = true;
  return 0;
}

void Manager::shutDown() {
  if (!is_started)
    LogManager::getInstance().writeLog(1, "Manager::shutDown(): Warning! %s not started.",
                                       type.c_str());
  is_started = false;
}

std::string Manager::getType() const {
  return type;
}

void Manager::setType(std::string new_type) {
  type = new_type;
}

bool Manager::isStarted() const {
  return is_started;
}

int Manager::onEvent(const Event *p_event) const {
  std::string event_type = p_event->getType();
  if (event_type == UNDEFINED_EVENT) {
    LogManager::getInstance().writeLog(
        1, "Manager(%s)::onEvent(): Warning! Event type %s is undefined.", type.c_str(),
        event_type.c_str());
    return 0;
  }
  if (!isValid(event_type)) {
    LogManager::getInstance().writeLog(1, "Manager(%s)::onEvent(): Error! Event type %s not valid.",
                                       type.c_str(), event_type.c_str());
    return 0;
  }
  int count = 0;
  // Types are unique, so at most one slot matches, but the loop still scans them all.
  for (int i = 0; i < event_count; i++) {
    if (event[i] != event_type)
      continue;
    // Handlers may register or unregister while the event is delivered; they change the
    // table, not this copy.
    const ObjectList snapshot = obj_list[i];
    count += deliverToActive(snapshot, p_event);
  }
  return count;
}

int Manager::registerInterest(Object *p_o, std::string event_type) {
  if (!isValid(event_type)) {
    LogManager::getInstance().writeLog(
        "Manager(%s)::registerInterest(): Event '%s' not valid for this Manager", type.c_str(),
        event_type.c_str());
    return -1;
  }
  int slot = findEventSlot(event_type);
  // A repeat registration is inserted again, so that object is sent each event once per
  // registration.
  if (slot >= 0)
    return obj_list[slot].insert(p_o);
  if (event_count == MAX_EVENTS)
    return -1;
  event[event_count] = event_type;
  // A slot freed by removeEventSlot still holds a stale copy of the list that was moved down,
  // hence the clear.
  obj_list[event_count].clear();
  if (obj_list[event_count].insert(p_o) != 0)
    return -1;
  // The count grows only after the insert has succeeded, so a failed insert leaves no empty type
  // behind.
  event_count++;
  return 0;
}

int Manager::unregisterInterest(Object *p_o, std::string event_type) {
  int slot = findEventSlot(event_type);
  if (slot < 0)
    return -1;
  if (obj_list[slot].remove(p_o) != 0)
    return -1;
  // Dropping an emptied type frees its slot, so MAX_EVENTS counts only the types in use.
  if (obj_list[slot].isEmpty())
    removeEventSlot(slot);
  return 0;
}

int Manager::findEventSlot(const std::string &event_type) const {
  for (int i = 0; i < event_count; i++) {
    if (event[i] == event_type)
      return i;
  }
  return -1;
}

// Closes the gap left by an emptied type, keeping the other types in their order.
void Manager::removeEventSlot(int slot) {
  // Example: types A, B, C with slot 0 emptied become B, C with event_count 2.
  for (int j = slot; j < event_count - 1; j++) {
    event[j] = event[j + 1];
    obj_list[j] = obj_list[j + 1];
  }
  event_count--;
}

} // namespace tq
