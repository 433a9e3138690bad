#pragma once
// The base of everything in the game world: identity, motion, extent, collision class, drawing
// layer, animation, shape, event interests and a path to follow. Construction hands the object to
// the world manager, which owns it from then on; the object owns its animation, shape and path.
#include <string>

#include "core/Box.h"
#include "core/Event.h"
#include "core/Path.h"
#include "core/Vector.h"
#include "graphics/Animation.h"
#include "graphics/Shape.h"

namespace tq {

class PathFind;

// Hard and soft objects are solid and collide; spectral objects pass through everything.
enum Solidness : int {
  HARD = 0,
  SOFT = 1,
  SPECTRAL = 2,
};

// Drawing layers run from 0 to MAX_ALTITUDE; higher layers are drawn on top.
const int MAX_ALTITUDE = 4;

// The most event types one object can be registered for at once.
const int MAX_OBJ_EVENTS = 100;

// Indices of the per-attribute modified flags.
enum ObjectAttribute {
  ID = 0,
  ACTIVE,
  VISIBLE,
  EVENTS,
  BOX,
  POSITION,
  TYPE,
  ANIMATION,
  ALTITUDE,
  SOLIDNESS,
  NO_SOFT,
  SPEED,
  DIRECTION,
  ACCELERATION,
  SHAPE,
  PATH,
  FOLLOW_PATH,
  AVOID_COLLISIONS,
};
const int ATTRIBUTE_COUNT = 18;

class Object {
public:
  Object();
  virtual ~Object();
  // An object is known to the world by its address; a copy would be a second, unfiled object.
  Object(const Object &) = delete;
  Object &operator=(const Object &) = delete;

  int getId() const { return id; }
  void setId(int new_id);

  std::string getType() const { return type; }
  void setType(std::string new_type);

  bool isActive() const { return is_active; }
  int setActive(bool active = true);
  bool isVisible() const { return is_visible; }
  int setVisible(bool visible = true);

  Box getBox() const { return box; }
  void setBox(Box new_box);

  Vector getPosition() const { return position; }
  virtual int setPosition(Vector new_pos);

  Vector getDirection() const { return direction; }
  float getSpeed() const { return speed; }
  void setSpeed(float new_speed);
  Vector getVelocity() const;
  void setVelocity(Vector new_velocity);
  Vector getAcceleration() const { return acceleration; }
  void setAcceleration(Vector new_acceleration);
  // Where the object would stand after its next move.
  Vector predictPosition() const;

  int getAltitude() const { return altitude; }
  int setAltitude(int new_altitude);

  Solidness getSolidness() const { return solidness; }
  int setSolidness(Solidness new_solid);
  bool isSolid() const;
  bool getNoSoft() const { return no_soft; }
  void setNoSoft(bool new_no_soft = true);
  bool getAvoidCollisions() const { return avoid_collisions; }
  void setAvoidCollisions(bool avoid = true);

  int setSprite(std::string sprite_label);
  Animation getAnimation() const { return animation; }
  void setAnimation(Animation new_animation, bool set_box);

  Shape getShape() const { return shape; }
  void setShape(Shape new_shape);

  Path getPath() const { return path; }
  void setPath(Path new_path);
  bool getFollowPath() const { return follow_path; }
  void setFollowPath(bool follow = true);
  // Starts a search from the object's position to goal (or, with p_target, to the first cell
  // that touches the target standing on goal), dropping any search still pending; its result
  // arrives as one path event. 0, or -1 with a log line when the search cannot be listed.
  int pathTo(Vector goal, Object *p_target = nullptr);

  // Event interests are kept with the manager that delivers the type.
  int registerInterest(std::string event_type);
  int unregisterInterest(std::string event_type);
  int getEventCount() const { return event_count; }
  std::string getEventName(int index) const;

  // Handles the path event: follows the path found and drops the search that ended. Returns 1
  // when the event was handled.
  virtual int eventHandler(const Event *p_event);
  virtual int draw();

  // The selected attribute groups as key:value items: every group for "ALL", the modified ones
  // for "", and otherwise those whose names (each followed by a comma) attr holds. Clears the
  // flags of the groups written.
  virtual std::string serialize(std::string attr);
  // Applies every key present in str through the rules of the setters. 0.
  virtual int deserialize(std::string str);
  virtual bool isModified() const;
  virtual bool isModified(ObjectAttribute attr) const;

  // Called by the world manager after each move of an active object.
  void stepPath();
  void stepAcceleration();

protected:
  // Hands the id just taken back to the counter, for objects that must not use one up.
  static void releaseLastId();

private:
  std::string serializeGroup(ObjectAttribute group);
  void deserializeEvents();
  void deserializeBox();
  void deserializePosition();
  void deserializeShape();
  void deserializePath(const std::string &str);
  Vector directionTowards(Vector target) const;
  void releasePathFind();
  void replaceBox(Box new_box);
  void markModified(ObjectAttribute attr) { modified[attr] = true; }

  int id;
  std::string type;
  bool is_active;
  bool is_visible;
  Box box;
  Vector position;
  Vector direction;
  float speed;
  Vector acceleration;
  int altitude;
  Solidness solidness;
  Animation animation;
  bool no_soft;
  int event_count;
  std::string event_name[MAX_OBJ_EVENTS];
  bool modified[ATTRIBUTE_COUNT];
  Shape shape;
  PathFind *path_find;
  Path path;
  bool follow_path;
  bool avoid_collisions;
};

} // namespace tq
