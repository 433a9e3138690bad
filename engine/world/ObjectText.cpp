#include "world/Object.h"

#include "core/LogManager.h"
#include "core/utility.h"

#include <cctype>
#include <cstdlib>
#include <vector>

// Object's text form: what serialize writes, group by group, and the table of keys deserialize
// reads.

namespace tq {

namespace {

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

// How the debug line that reports a key shows its value.
enum class Shown { WHOLE, TEXT, REAL, QUOTED };

// One row of the text form: a key, how its debug line shows the value, and what the value sets;
// or, with no key, a group of keys that read reads together (given the whole text).
struct TextKey {
  const char *key;
  Shown shown;
  void (*read)(Object &object, const std::string &value);
};

int toWhole(const std::string &value) {
  return std::atoi(value.c_str());
}

float toReal(const std::string &value) {
  return static_cast<float>(std::atof(value.c_str()));
}

// The value of key in the text match last parsed, reported at level 20; empty when absent.
std::string readKey(const char *key, Shown shown) {
  const std::string value = match("", key);
  if (value.empty())
    return value;
  switch (shown) {
  case Shown::WHOLE:
    log().writeLog(20, "Object::deserialize(): %s is %d", key, toWhole(value));
    break;
  case Shown::TEXT:
    log().writeLog(20, "Object::deserialize(): %s is %s", key, value.c_str());
    break;
  case Shown::REAL:
    log().writeLog(20, "Object::deserialize(): %s is %.2f", key, std::atof(value.c_str()));
    break;
  case Shown::QUOTED:
    log().writeLog(20, "Object::deserialize(): %s is '%s'", key, value.c_str());
    break;
  }
  return value;
}

} // namespace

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
  // The entries in the order they are read; a row's function sees the object's own members.
  static const TextKey KEYS[] = {
      {"id", Shown::WHOLE, [](Object &o, const std::string &v) { o.setId(toWhole(v)); }},
      {"is_active", Shown::TEXT, [](Object &o, const std::string &v) { o.setActive(v == "true"); }},
      {"is_visible", Shown::TEXT,
       [](Object &o, const std::string &v) { o.setVisible(v == "true"); }},
      {nullptr, Shown::TEXT, [](Object &o, const std::string &) { o.deserializeEvents(); }},
      {nullptr, Shown::TEXT, [](Object &o, const std::string &) { o.deserializeBox(); }},
      {nullptr, Shown::TEXT, [](Object &o, const std::string &) { o.deserializePosition(); }},
      {"type", Shown::TEXT, [](Object &o, const std::string &v) { o.setType(v); }},
      {nullptr, Shown::TEXT, [](Object &o, const std::string &) { o.animation.readKeys(); }},
      {"altitude", Shown::WHOLE, [](Object &o, const std::string &v) { o.setAltitude(toWhole(v)); }},
      {"solidness", Shown::WHOLE,
       [](Object &o, const std::string &v) { o.setSolidness(static_cast<Solidness>(toWhole(v))); }},
      {"no_soft", Shown::TEXT, [](Object &o, const std::string &v) { o.setNoSoft(v == "true"); }},
      // Direction, then speed: a speed in the text replaces the magnitude the direction brought.
      {"x_direction", Shown::REAL,
       [](Object &o, const std::string &v) { o.direction.setX(toReal(v)); }},
      {"y_direction", Shown::REAL,
       [](Object &o, const std::string &v) {
         o.setVelocity(Vector(o.direction.getX(), toReal(v)));
       }},
      {"speed", Shown::REAL, [](Object &o, const std::string &v) { o.setSpeed(toReal(v)); }},
      {"x_acceleration", Shown::REAL,
       [](Object &o, const std::string &v) {
         o.acceleration.setX(toReal(v));
         o.markModified(ACCELERATION);
       }},
      {"y_acceleration", Shown::REAL,
       [](Object &o, const std::string &v) {
         o.acceleration.setY(toReal(v));
         o.markModified(ACCELERATION);
       }},
      {nullptr, Shown::TEXT, [](Object &o, const std::string &) { o.deserializeShape(); }},
      {nullptr, Shown::TEXT, [](Object &o, const std::string &text) { o.deserializePath(text); }},
      {"follow_path", Shown::TEXT,
       [](Object &o, const std::string &v) { o.setFollowPath(v == "true"); }},
      {"avoid_collisions", Shown::TEXT,
       [](Object &o, const std::string &v) { o.setAvoidCollisions(v == "true"); }},
  };
  // The text is parsed once; every row, the animation's included, looks its keys up in it.
  match(str, "");
  for (const TextKey &entry : KEYS) {
    if (!entry.key) {
      entry.read(*this, str);
      continue;
    }
    const std::string value = readKey(entry.key, entry.shown);
    if (!value.empty())
      entry.read(*this, value);
  }
  return 0;
}

// A text that names the events replaces every registration the object had.
void Object::deserializeEvents() {
  std::string value = match("", "event_count");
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
    std::string name = match("", "event_name[" + toString(j) + "]");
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
    std::string value = readKey(keys[i], Shown::WHOLE);
    if (value.empty()) {
      complete = false;
      continue;
    }
    values[i] = toReal(value);
  }
  if (!complete) {
    log().writeLog(20, "Object::deserialize(): box not complete, so ignoring.");
    return;
  }
  setBox(Box(Vector(values[0], values[1]), values[2], values[3]));
}

void Object::deserializePosition() {
  const std::string x = readKey("pos-x", Shown::REAL);
  const std::string y = readKey("pos-y", Shown::REAL);
  if (x.empty() || y.empty()) {
    log().writeLog(20, "Object::deserialize(): position not complete, so ignoring.");
    return;
  }
  setPosition(Vector(toReal(x), toReal(y)));
}

// Only a complete shape replaces the object's.
void Object::deserializeShape() {
  Shape new_shape = shape;
  const std::string type_value = readKey("shape", Shown::QUOTED);
  if (!type_value.empty())
    new_shape.setType(std::atoi(type_value.c_str()));
  const std::string size = readKey("size", Shown::QUOTED);
  if (!size.empty())
    new_shape.setSize(toReal(size));
  const std::string color = readKey("color", Shown::QUOTED);
  if (!color.empty())
    new_shape.setColor(static_cast<Color>(std::atoi(color.c_str())));
  const std::string opacity = readKey("opacity", Shown::QUOTED);
  if (!opacity.empty())
    new_shape.setOpacity(static_cast<unsigned char>(std::atoi(opacity.c_str())));
  if (!type_value.empty() && !size.empty() && !color.empty() && !opacity.empty())
    setShape(new_shape);
}

// Waypoints are written as "x y|" one after another.
void Object::deserializePath(const std::string &str) {
  if (match("", "path").empty())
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

} // namespace tq
