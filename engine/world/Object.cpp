#include "world/Object.h"

#include "core/EventPath.h"
#include "core/EventRouter.h"
#include "core/LogManager.h"
#include "path/PathFind.h"
#include "path/PathManager.h"
#include "graphics/ResourceManager.h"
#include "world/WorldManager.h"
#include "world/geometry.h"
#include "core/utility.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <new>
#include <vector>

namespace tq {

namespace {

// Shared by every object; setId keeps it ahead of any id handed out by hand.
int next_id = 1;

// The manager that delivers events of a type; the world manager takes every type nobody else does.
Manager &managerFor(const std::string &event_type) {
  if (Manager *p_manager = routedManager(event_type))
    return *p_manager;
  return WorldManager::getInstance();
}

// Once every id up to the largest int has been handed out, the last one is handed out again
// rather than the counter overflowing.
int takeNextId() {
  return next_id < INT_MAX ? next_id++ : next_id;
}

SceneGraph &sceneGraph() {
  return WorldManager::getInstance().getSceneGraph();
}

LogManager &log() {
  return LogManager::getInstance();
}

// Attribute groups in the order they are written: direction before speed, follow-path before
// path, whatever their flag numbers.
const ObjectAttribute WRITE_ORDER[] = {
    ID,    ACTIVE,       VISIBLE,  EVENTS,      BOX,     POSITION,
    TYPE,  ANIMATION,    ALTITUDE, SOLIDNESS,   NO_SOFT, DIRECTION,
    SPEED, ACCELERATION, SHAPE,    FOLLOW_PATH, PATH,    AVOID_COLLISIONS,
};

// The selector of each group in an attribute list, indexed by attribute.
const char *const GROUP_TOKEN[ATTRIBUTE_COUNT] = {
    "ID,",        "ACTIVE,",       "VISIBLE,",  "EVENTS,",    "BOX,",         "POSITION,",
    "TYPE,",      "ANIMATION,",    "ALTITUDE,", "SOLIDNESS,", "NO_SOFT,",     "SPEED,",
    "DIRECTION,", "ACCELERATION,", "SHAPE,",    "PATH,",      "FOLLOW_PATH,", "AVOID_COLLISIONS,",
};

std::string item(const std::string &key, const std::string &value) {
  return key + ":" + value + ",";
}

// The value of key in the text last parsed by match; empty when absent.
std::string lookUp(const std::string &key) {
  return match("", key);
}

// The value of key as it stands in the text itself, blanks included: the parser drops every
// blank, and a path's waypoints are told apart by theirs.
std::string rawValue(const std::string &text, const std::string &key) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string piece = text.substr(start, end - start);
    const std::size_t colon = piece.find(':');
    if (colon != std::string::npos) {
      std::string piece_key;
      for (char c : piece.substr(0, colon))
        if (!std::isspace(static_cast<unsigned char>(c)))
          piece_key += c;
      if (piece_key == key)
        return piece.substr(colon + 1, piece.find(':', colon + 1) - colon - 1);
    }
    start = end + 1;
  }
  return "";
}

} // namespace

Object::Object()
    : id(takeNextId()), type("(Undefined)"), is_active(true), is_visible(true),
      box(Vector(-0.5f, -0.5f), 0.99f, 0.99f), position(1, 1), speed(0), altitude(2),
      solidness(HARD), no_soft(false), event_count(0), path_find(nullptr), follow_path(false),
      avoid_collisions(false) {
  for (bool &flag : modified)
    flag = true;
  shape.setType(UNDEFINED_SHAPE);
  WorldManager::getInstance().insertObject(this);
}

Object::~Object() {
  // Walk backwards: each unregistration closes the gap behind it.
  for (int i = event_count - 1; i >= 0; i--)
    unregisterInterest(std::string(event_name[i]));
  releasePathFind();
  WorldManager::getInstance().removeObject(this);
}

void Object::releaseLastId() { next_id--; }

void Object::setId(int new_id) {
  if (new_id == id)
    return;
  // The counter must stay ahead of every id, so the largest int cannot be given.
  if (new_id == INT_MAX) {
    log().writeLog("Object::setId(): Id %d leaves no room for the next id.  Ignored.", new_id);
    return;
  }
  if (new_id >= next_id)
    next_id = new_id + 1;
  id = new_id;
  markModified(ID);
}

void Object::setType(std::string new_type) {
  sceneGraph().updateType(this, new_type);
  type = new_type;
  markModified(TYPE);
}

int Object::setActive(bool active) {
  if (active == is_active)
    return 0;
  if (sceneGraph().updateActive(this, active) < 0)
    return -1;
  is_active = active;
  markModified(ACTIVE);
  return 0;
}

int Object::setVisible(bool visible) {
  if (visible == is_visible)
    return 0;
  if (sceneGraph().updateVisible(this, visible) < 0)
    return -1;
  is_visible = visible;
  markModified(VISIBLE);
  return 0;
}

void Object::setBox(Box new_box) {
  if (new_box == box)
    return;
  replaceBox(new_box);
}

// The scene graph files objects by their box, so it must see the object leave and come back.
void Object::replaceBox(Box new_box) {
  SceneGraph &graph = sceneGraph();
  graph.removeObject(this);
  box = new_box;
  graph.insertObject(this);
  markModified(BOX);
}

int Object::setPosition(Vector new_pos) {
  if (new_pos == position)
    return 0;
  sceneGraph().updatePosition(this, new_pos);
  position = new_pos;
  markModified(POSITION);
  return 0;
}

void Object::setSpeed(float new_speed) {
  speed = new_speed;
  markModified(SPEED);
}

Vector Object::getVelocity() const {
  Vector velocity = direction;
  velocity.scale(speed);
  return velocity;
}

void Object::setVelocity(Vector new_velocity) {
  speed = new_velocity.getMagnitude();
  new_velocity.normalize();
  direction = new_velocity;
  markModified(SPEED);
  markModified(DIRECTION);
}

void Object::setAcceleration(Vector new_acceleration) {
  acceleration = new_acceleration;
  markModified(ACCELERATION);
}

Vector Object::predictPosition() const {
  return position + getVelocity();
}

int Object::setAltitude(int new_altitude) {
  if (new_altitude == altitude)
    return 0;
  if (new_altitude < 0 || new_altitude > MAX_ALTITUDE) {
    LogManager::getInstance().writeLog(
        "Object::setAltitude(): Altitude %d not in range [%d,%d].  Ignored.", new_altitude, 0,
        MAX_ALTITUDE);
    return -1;
  }
  if (sceneGraph().updateAltitude(this, new_altitude) < 0)
    return -1;
  altitude = new_altitude;
  markModified(ALTITUDE);
  return 0;
}

int Object::setSolidness(Solidness new_solid) {
  if (new_solid == solidness)
    return 0;
  if (new_solid != HARD && new_solid != SOFT && new_solid != SPECTRAL) {
    LogManager::getInstance().writeLog(
        "Object::setSolidness(): Solidness %d not one of HARD, SOFT or SPECTRAL.",
        static_cast<int>(new_solid));
    return -1;
  }
  if (sceneGraph().updateSolidness(this, new_solid) < 0)
    return -1;
  solidness = new_solid;
  markModified(SOLIDNESS);
  return 0;
}

bool Object::isSolid() const {
  return solidness == HARD || solidness == SOFT;
}

void Object::setNoSoft(bool new_no_soft) {
  no_soft = new_no_soft;
  markModified(NO_SOFT);
}

void Object::setAvoidCollisions(bool avoid) {
  avoid_collisions = avoid;
  markModified(AVOID_COLLISIONS);
}

int Object::setSprite(std::string sprite_label) {
  Sprite *p_sprite = ResourceManager::getInstance().getSprite(sprite_label);
  if (!p_sprite) {
    LogManager::getInstance().writeLog("Object::setSprite(): Warning! Sprite '%s' not found",
                                       sprite_label.c_str());
    return -1;
  }
  animation.setSprite(p_sprite);
  Box sprite_box = animation.getBox();
  if (!(sprite_box == box))
    replaceBox(sprite_box);
  return 0;
}

void Object::setAnimation(Animation new_animation, bool set_box) {
  animation = new_animation;
  markModified(ANIMATION);
  if (set_box) {
    // The object keeps its place in the lists; only a spatial index needs to know.
    sceneGraph().updateBox(this, animation.getBox());
    box = animation.getBox();
    markModified(BOX);
  }
}

void Object::setShape(Shape new_shape) {
  shape = new_shape;
  markModified(SHAPE);
}

void Object::setPath(Path new_path) {
  path = new_path;
  markModified(PATH);
}

void Object::setFollowPath(bool follow) {
  follow_path = follow;
  if (!path.isDone())
    direction = directionTowards(path.getCurrentNode());
  markModified(FOLLOW_PATH);
}

Vector Object::directionTowards(Vector target) const {
  Vector towards = target - position;
  towards.normalize();
  return towards;
}

int Object::registerInterest(std::string event_type) {
  if (event_count == MAX_OBJ_EVENTS) {
    LogManager::getInstance().writeLog(
        "Object::registerInterest(): maximum (%d) reached, cannot register for event '%s'",
        MAX_OBJ_EVENTS, event_type.c_str());
    return -1;
  }
  if (managerFor(event_type).registerInterest(this, event_type) == -1)
    return -1;
  event_name[event_count] = event_type;
  event_count++;
  markModified(EVENTS);
  return 0;
}

int Object::unregisterInterest(std::string event_type) {
  int slot = 0;
  while (slot < event_count && event_name[slot] != event_type)
    slot++;
  if (slot == event_count) {
    LogManager::getInstance().writeLog(
        "Object::unregisterInterest(): event '%s' not previously registered", event_type.c_str());
    return -1;
  }
  if (managerFor(event_type).unregisterInterest(this, event_type) == -1)
    return -1;
  for (int i = slot; i < event_count - 1; i++)
    event_name[i] = event_name[i + 1];
  event_count--;
  event_name[event_count].clear();
  markModified(EVENTS);
  return 0;
}

std::string Object::getEventName(int index) const {
  if (index < 0 || index >= event_count)
    return "";
  return event_name[index];
}

int Object::eventHandler(const Event *p_event) {
  if (p_event->getType() != PATH_EVENT)
    return 0;
  const EventPath *p_path_event = dynamic_cast<const EventPath *>(p_event);
  if (!p_path_event) {
    LogManager::getInstance().writeLog(
        "Object::eventHandler(): Error! Dynamic cast to EventPath failed.");
    return 0;
  }
  if (p_path_event->getResult() == 2) {
    setPath(p_path_event->getPath());
    setFollowPath(true);
  }
  releasePathFind();
  return 1;
}

int Object::pathTo(Vector goal, Object *p_target) {
  releasePathFind();
  PathFind *p_search = new (std::nothrow) PathFind(this, goal, p_target);
  if (!p_search || PathManager::getInstance().addPathFind(p_search) != 0) {
    LogManager::getInstance().writeLog(
        "Object::pathTo(): Error! Object %d cannot search for a path to (%g,%g).", id,
        static_cast<double>(goal.getX()), static_cast<double>(goal.getY()));
    delete p_search;
    return -1;
  }
  path_find = p_search;
  return 0;
}

// A listed search must not outlive its object: the path manager would send the event to it.
void Object::releasePathFind() {
  if (!path_find)
    return;
  PathManager::getInstance().removePathFind(path_find);
  delete path_find;
  path_find = nullptr;
}

int Object::draw() {
  int result = animation.draw(position);
  if (shape.getType() != UNDEFINED_SHAPE)
    shape.draw(position);
  return result;
}

std::string Object::serialize(std::string attr) {
  log().writeLog(20, "Object::serialize(): attr is '%s'", attr.c_str());
  if (!attr.empty() && attr != "ALL" && attr.back() != ',')
    log().writeLog("Object::serialize(): Warning! Attribute '%s' missing trailing ','",
                   attr.c_str());
  std::string text;
  for (ObjectAttribute group : WRITE_ORDER) {
    bool selected = attr == "ALL" || (attr.empty() && isModified(group)) ||
                    attr.find(GROUP_TOKEN[group]) != std::string::npos;
    if (selected) {
      text += serializeGroup(group);
      modified[group] = false;
    }
  }
  return text;
}

std::string Object::serializeGroup(ObjectAttribute group) {
  switch (group) {
  case ID:
    return item("id", toString(id));
  case ACTIVE:
    return item("is_active", toString(is_active));
  case VISIBLE:
    return item("is_visible", toString(is_visible));
  case EVENTS: {
    std::string text = item("event_count", toString(event_count));
    for (int i = 0; i < event_count; i++)
      text += item("event_name[" + toString(i) + "]", event_name[i]);
    return text;
  }
  case BOX:
    return item("box-corner-x", toString(box.getCorner().getX())) +
           item("box-corner-y", toString(box.getCorner().getY())) +
           item("box-horizontal", toString(box.getHorizontal())) +
           item("box-vertical", toString(box.getVertical()));
  case POSITION:
    return item("pos-x", toString(position.getX())) + item("pos-y", toString(position.getY()));
  case TYPE:
    return item("type", type);
  case ANIMATION:
    return animation.serialize("");
  case ALTITUDE:
    return item("altitude", toString(altitude));
  case SOLIDNESS:
    return item("solidness", toString(static_cast<int>(solidness)));
  case NO_SOFT:
    return item("no_soft", toString(no_soft));
  case DIRECTION:
    return item("x_direction", toString(direction.getX())) +
           item("y_direction", toString(direction.getY()));
  case SPEED:
    return item("speed", toString(speed));
  case ACCELERATION:
    return item("x_acceleration", toString(acceleration.getX())) +
           item("y_acceleration", toString(acceleration.getY()));
  case SHAPE:
    return item("shape", toString(static_cast<int>(shape.getType()))) +
           item("size", toString(shape.getSize())) +
           item("color", toString(static_cast<int>(shape.getColor()))) +
           item("opacity", toString(static_cast<int>(shape.getOpacity())));
  case FOLLOW_PATH:
    return item("follow_path", toString(follow_path));
  case PATH:
    return item("path", toString(path)) + item("path_index", toString(path.getIndex()));
  case AVOID_COLLISIONS:
    return item("avoid_collisions", toString(avoid_collisions));
  }
  return "";
}

int Object::deserialize(std::string str) {
  match(str, "");
  std::string value = lookUp("id");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): id is %d", std::atoi(value.c_str()));
    setId(std::atoi(value.c_str()));
  }
  value = lookUp("is_active");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): is_active is %s", value.c_str());
    setActive(value == "true");
  }
  value = lookUp("is_visible");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): is_visible is %s", value.c_str());
    setVisible(value == "true");
  }
  deserializeEvents();
  deserializeBox();
  deserializePosition();
  value = lookUp("type");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): type is %s", value.c_str());
    setType(value);
  }
  // The animation parses the same text again, so the look-ups below still find their keys.
  animation.deserialize(str);
  value = lookUp("altitude");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): altitude is %d", std::atoi(value.c_str()));
    setAltitude(std::atoi(value.c_str()));
  }
  value = lookUp("solidness");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): solidness is %d", std::atoi(value.c_str()));
    setSolidness(static_cast<Solidness>(std::atoi(value.c_str())));
  }
  value = lookUp("no_soft");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): no_soft is %s", value.c_str());
    setNoSoft(value == "true");
  }
  deserializeMotion();
  deserializeShape();
  deserializePath(str);
  value = lookUp("follow_path");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): follow_path is %s", value.c_str());
    setFollowPath(value == "true");
  }
  value = lookUp("avoid_collisions");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): avoid_collisions is %s", value.c_str());
    setAvoidCollisions(value == "true");
  }
  return 0;
}

// A text that names the events replaces every registration the object had.
void Object::deserializeEvents() {
  std::string value = lookUp("event_count");
  if (value.empty())
    return;
  for (int i = event_count - 1; i >= 0; i--)
    unregisterInterest(std::string(event_name[i]));
  int count = std::atoi(value.c_str());
  log().writeLog(20, "Object::deserialize(): event_count is %d", count);
  // Each name is an entry of the text, so the text bounds how many there can be, however large
  // the count it states.
  if (count > matchCount()) {
    log().writeLog("Object::deserialize(): event_count %d is more than the text holds; reading "
                   "%d.",
                   count, matchCount());
    count = matchCount();
  }
  for (int j = 0; j < count; j++) {
    std::string name = lookUp("event_name[" + toString(j) + "]");
    if (name.empty())
      continue;
    log().writeLog(20, "Object::deserialize(): event_name[%d] is '%s'", j, name.c_str());
    registerInterest(name);
  }
}

// The box is read as the reals it was written as; the log lines show their whole parts.
void Object::deserializeBox() {
  const char *keys[] = {"box-corner-x", "box-corner-y", "box-horizontal", "box-vertical"};
  float values[4];
  bool complete = true;
  for (int i = 0; i < 4; i++) {
    std::string value = lookUp(keys[i]);
    if (value.empty()) {
      complete = false;
      continue;
    }
    values[i] = static_cast<float>(std::atof(value.c_str()));
    log().writeLog(20, "Object::deserialize(): %s is %d", keys[i], std::atoi(value.c_str()));
  }
  if (!complete) {
    log().writeLog(20, "Object::deserialize(): box not complete, so ignoring.");
    return;
  }
  setBox(Box(Vector(values[0], values[1]), values[2], values[3]));
}

void Object::deserializePosition() {
  std::string x = lookUp("pos-x");
  if (!x.empty())
    log().writeLog(20, "Object::deserialize(): pos-x is %.2f", std::atof(x.c_str()));
  std::string y = lookUp("pos-y");
  if (!y.empty())
    log().writeLog(20, "Object::deserialize(): pos-y is %.2f", std::atof(y.c_str()));
  if (x.empty() || y.empty()) {
    log().writeLog(20, "Object::deserialize(): position not complete, so ignoring.");
    return;
  }
  setPosition(
      Vector(static_cast<float>(std::atof(x.c_str())), static_cast<float>(std::atof(y.c_str()))));
}

// Direction, then speed: a speed in the text replaces the magnitude the direction brought.
void Object::deserializeMotion() {
  std::string value = lookUp("x_direction");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): x_direction is %.2f", std::atof(value.c_str()));
    direction.setX(static_cast<float>(std::atof(value.c_str())));
  }
  value = lookUp("y_direction");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): y_direction is %.2f", std::atof(value.c_str()));
    setVelocity(Vector(direction.getX(), static_cast<float>(std::atof(value.c_str()))));
  }
  value = lookUp("speed");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): speed is %.2f", std::atof(value.c_str()));
    setSpeed(static_cast<float>(std::atof(value.c_str())));
  }
  value = lookUp("x_acceleration");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): x_acceleration is %.2f", std::atof(value.c_str()));
    acceleration.setX(static_cast<float>(std::atof(value.c_str())));
    markModified(ACCELERATION);
  }
  value = lookUp("y_acceleration");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): y_acceleration is %.2f", std::atof(value.c_str()));
    acceleration.setY(static_cast<float>(std::atof(value.c_str())));
    markModified(ACCELERATION);
  }
}

// Only a complete shape replaces the object's.
void Object::deserializeShape() {
  Shape new_shape = shape;
  int present = 0;
  std::string value = lookUp("shape");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): shape is '%s'", value.c_str());
    new_shape.setType(std::atoi(value.c_str()));
    present++;
  }
  value = lookUp("size");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): size is '%s'", value.c_str());
    new_shape.setSize(static_cast<float>(std::atof(value.c_str())));
    present++;
  }
  value = lookUp("color");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): color is '%s'", value.c_str());
    new_shape.setColor(static_cast<Color>(std::atoi(value.c_str())));
    present++;
  }
  value = lookUp("opacity");
  if (!value.empty()) {
    log().writeLog(20, "Object::deserialize(): opacity is '%s'", value.c_str());
    new_shape.setOpacity(static_cast<unsigned char>(std::atoi(value.c_str())));
    present++;
  }
  if (present == 4)
    setShape(new_shape);
}

// Waypoints are written as "x y|" one after another.
void Object::deserializePath(const std::string &str) {
  if (lookUp("path").empty())
    return;
  const std::string value = rawValue(str, "path");
  std::vector<Vector> nodes;
  // Walked by position: copying the rest of the value at each waypoint would cost the square of
  // its length.
  std::size_t start = 0;
  std::size_t bar;
  while ((bar = value.find('|', start)) != std::string::npos) {
    std::size_t blank = value.find(' ', start);
    if (blank == std::string::npos) {
      log().writeLog("Object::deserialize(): malformed node %s.",
                     printable(value.substr(start)).c_str());
      log().writeLog("\tNot added.");
      break;
    }
    nodes.push_back(Vector(static_cast<float>(std::atof(value.c_str() + start)),
                           static_cast<float>(std::atof(value.c_str() + blank + 1))));
    start = bar + 1;
  }
  Path new_path;
  new_path.setNodes(nodes);
  setPath(new_path);
}

bool Object::isModified() const {
  LogManager &log_manager = LogManager::getInstance();
  for (int i = 0; i < ATTRIBUTE_COUNT; i++) {
    log_manager.writeLog(20, "Object::isModified(): %d is %s", i, modified[i] ? "true" : "false");
    if (modified[i])
      return true;
  }
  return false;
}

bool Object::isModified(ObjectAttribute attr) const {
  return modified[attr];
}

void Object::stepPath() {
  if (!follow_path)
    return;
  // Waypoints within three quarters of a step are snapped onto, so several may pass in one step.
  while (!path.isDone()) {
    Vector target = path.getCurrentNode();
    if (distance(position, target) > speed * 3 * 0.25f) {
      direction = directionTowards(target);
      return;
    }
    setPosition(target);
    path.next();
    markModified(PATH);
  }
  direction = Vector(0, 0);
  setFollowPath(false);
}

void Object::stepAcceleration() {
  if (!acceleration)
    return;
  setVelocity(getVelocity() + acceleration);
}

} // namespace tq
