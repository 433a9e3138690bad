/*
 * A RoomView is built by walking the world manager's object list and sorting each object into the
 * view by its type name. Pictures' labels become looks with the hurt suffix dropped, and the
 * health comes from the view object labelled "Health".
 */
#include "RoomView.h"

#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "world/Object.h"
#include "world/ViewObject.h"
#include "world/WorldManager.h"

namespace {

const std::string HURT_SUFFIX = "-hurt";

// A hurt monster flashes between its two pictures; either way it is the same kind of monster.
std::string lookOf(const tq::Object *p_o) {
  std::string label = p_o->getAnimation().getName();
  // Only a label longer than the suffix is cut, so "x-hurt" becomes "x" but a label of just
  // "-hurt" stays whole.
  if (label.size() > HURT_SUFFIX.size() &&
      label.compare(label.size() - HURT_SUFFIX.size(), HURT_SUFFIX.size(), HURT_SUFFIX) == 0) {
    label.erase(label.size() - HURT_SUFFIX.size());
  }
  return label;
}

SeenObject seen(tq::Object *p_o) {
  SeenObject object;
  object.p_object = p_o;
  object.id = p_o->getId();
  object.look = lookOf(p_o);
  object.position = p_o->getPosition();
  object.box = p_o->getBox();
  return object;
}

void readDisplay(RoomView &view, tq::Object *p_o) {
  // The cast picks out view objects; among them, only ones labelled "Health" set the health, and
  // the last such one seen wins.
  auto p_display = dynamic_cast<tq::ViewObject *>(p_o);
  if (p_display && p_display->getViewString() == "Health") {
    view.health = p_display->getValue();
  }
}

void note(RoomView &view, tq::Object *p_o) {
  const std::string type = p_o->getType();
  // The hero is kept by pointer, most other things as SeenObjects, and swords, doors, title and
  // end picture only as flags, so two doors read the same as one.
  if (type == "Hero") {
    view.p_hero = p_o;
    view.hero_position = p_o->getPosition();
    view.hero_box = p_o->getBox();
  } else if (type == "Monster") {
    view.monsters.push_back(seen(p_o));
  } else if (type == "Heart") {
    view.hearts.push_back(seen(p_o));
  } else if (type == "Powerup") {
    view.powerups.push_back(seen(p_o));
  } else if (type == "Trophy") {
    view.trophies.push_back(seen(p_o));
  } else if (type == "Sword") {
    view.sword_out = true;
  } else if (type == "Door") {
    view.doors_closed = true;
  } else if (type == "Title") {
    view.title_up = true;
  } else if (type == "GameOver") {
    view.game_over = true;
    // The end picture's animation label tells a win ("you-win") from any other end.
    view.won = p_o->getAnimation().getName() == "you-win";
  } else if (type == "ViewObject") {
    readDisplay(view, p_o);
  }
}

} // namespace

RoomView RoomView::look() {
  RoomView view;
  tq::ObjectList objects = tq::WorldManager::getInstance().getAllObjects(false);
  for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    note(view, it.currentObject());
  }
  return view;
}
