/*
 * Keeps a label, a value and display settings for one on-screen element, and marks each attribute
 * in view_modified only when a setter really changes it. The position is held in view cells, and
 * draw converts it to world coordinates at draw time. View events whose tag equals the label set
 * the value or add to it. serialize appends the selected view keys after the object's own text and
 * clears their flags. deserialize reads the view keys back after the object's own keys, mostly
 * through the setters, so reading them marks them changed again.
 */
#include "world/ViewObject.h"

#include <cstdlib>

#include "core/EventView.h"
#include "core/LogManager.h"
#include "core/utility.h"
#include "graphics/DisplayManager.h"
#include "world/WorldManager.h"
#include "world/geometry.h"

namespace tq {

namespace {

// Where each location code puts a view object in a view of h by v cells. A border needs a
// free row above and below the text, so the top row moves down and the bottom row up.
Vector placeOf(int location, float h, float v, bool border) {
  const float column[3] = {h / 6, h * 3 / 6, h * 5 / 6};
  const float row[3] = {border ? 1.0f : 0.0f, border ? v * 0.5f : v * 0.5f - 1,
                        border ? v - 2 : v - 1};
  // location must be 0 to 8, since it indexes both arrays. Example: CENTER_RIGHT (5) in an 80 by
  // 24 view with a border takes column 5 % 3 = 2, giving 80 * 5 / 6 ≈ 66.7, and row 5 / 3 = 1,
  // giving 24 * 0.5 = 12. Without a border the row is 11.
  return Vector(column[location % 3], row[location / 3]);
}

// Relies on the nine codes running without gaps from TOP_LEFT (0) to BOTTOM_RIGHT (8).
bool isLocation(int code) {
  return code >= TOP_LEFT && code <= BOTTOM_RIGHT;
}

// The token that selects each view attribute in an attribute list, and its key in the text.
const char *const ATTRIBUTE_TOKEN[VIEW_ATTRIBUTE_COUNT] = {
    "VIEW_STRING,", "VALUE,", "BORDER,", "COLOR,", "LOCATION,", "DRAW_VALUE,",
};
const char *const ATTRIBUTE_KEY[VIEW_ATTRIBUTE_COUNT] = {
    "view_string", "view_value", "view_border", "view_color", "view_location", "view_draw_value",
};

// A key from the text that the object's own deserialization has just parsed.
std::string lookUp(const char *key) {
  return match("", key);
}

} // namespace

ViewObject::ViewObject() {
  setSolidness(SPECTRAL);
  setAltitude(MAX_ALTITUDE);
  setType("ViewObject");
  draw_value = true;
  border = true;
  value = 0;
  color = WHITE;
  location = -1;
  const Box view = WorldManager::getInstance().getView();
  setPosition(placeOf(TOP_CENTER, view.getHorizontal(), view.getVertical(), border));
  // Assigned after setPosition, because the override resets the location code to -1.
  location = TOP_CENTER;
  // Every attribute starts marked, so the first serialize with an empty attr writes all six view
  // keys.
  for (bool &flag : view_modified)
    flag = true;
  registerInterest(VIEW_EVENT);
}

ViewObject::~ViewObject() = default;

void ViewObject::setLocation(int new_location) {
  // An out-of-range code leaves the position and the old location untouched.
  if (!isLocation(new_location)) {
    LogManager::getInstance().writeLog(
        "ViewObject::setLocation(): Warning! Location out of range (%d). Ignored.", new_location);
    return;
  }
  const Box view = WorldManager::getInstance().getView();
  setPosition(placeOf(new_location, view.getHorizontal(), view.getVertical(), border));
  // Set after setPosition, which clears the code. When the position is unchanged, setPosition
  // returns early, but LOCATION is still marked here.
  location = new_location;
  view_modified[LOCATION] = true;
}

int ViewObject::getLocation() const {
  return location;
}

int ViewObject::setPosition(Vector new_pos) {
  // An unchanged position keeps the current location code and sets no flag.
  if (new_pos == getPosition())
    return 0;
  location = -1;
  Object::setPosition(new_pos);
  view_modified[LOCATION] = true;
  return 0;
}

void ViewObject::setValue(int new_value) {
  if (new_value == value)
    return;
  value = new_value;
  view_modified[VALUE] = true;
}

int ViewObject::getValue() const {
  return value;
}

void ViewObject::setViewString(std::string new_view_string) {
  if (new_view_string == view_string)
    return;
  view_string = new_view_string;
  view_modified[VIEW_STRING] = true;
}

std::string ViewObject::getViewString() const {
  return view_string;
}

void ViewObject::setBorder(bool new_border) {
  if (new_border == border)
    return;
  border = new_border;
  view_modified[BORDER] = true;
  // A placed object moves to where its place lies with the new border.
  if (location != -1)
    setLocation(location);
}

bool ViewObject::getBorder() const {
  return border;
}

void ViewObject::setColor(Color new_color) {
  if (new_color == color)
    return;
  color = new_color;
  view_modified[COLOR] = true;
}

Color ViewObject::getColor() const {
  return color;
}

void ViewObject::setDrawValue(bool new_draw_value) {
  if (new_draw_value == draw_value)
    return;
  draw_value = new_draw_value;
  view_modified[DRAW_VALUE] = true;
}

bool ViewObject::getDrawValue() const {
  return draw_value;
}

int ViewObject::eventHandler(const Event *p_event) {
  if (p_event->getType() != VIEW_EVENT)
    return Object::eventHandler(p_event);
  const EventView *p_view_event = static_cast<const EventView *>(p_event);
  // Events tagged for another label are left alone and report 0.
  if (p_view_event->getTag() != view_string)
    return 0;
  // With value 10 and an event value of 5, a delta event gives 15 and any other event gives 5. The
  // event reports 1 even when the value stays the same.
  const int new_value =
      p_view_event->getDelta() ? value + p_view_event->getValue() : p_view_event->getValue();
  if (new_value != value) {
    view_modified[VALUE] = true;
    value = new_value;
  }
  return 1;
}

std::string ViewObject::displayText() const {
  // With label "Score", value 7, a border and draw_value, this gives " Score 7 " (9 characters);
  // the outer spaces keep the bars off the text.
  if (border && draw_value)
    return " " + view_string + " " + toString(value) + " ";
  if (border)
    return " " + view_string + " ";
  if (draw_value)
    return view_string + " " + toString(value);
  return view_string;
}

int ViewObject::draw() {
  const std::string text = displayText();
  // Converting at draw time is what keeps the element fixed on screen while the view scrolls.
  const Vector center = viewToWorld(getPosition());
  int result = DisplayManager::getInstance().drawString(center, text, CENTER_JUSTIFIED, color);
  if (border)
    result += drawBorder(center, static_cast<int>(text.size()));
  return result;
}

// Dashes above and below the text and a bar on each side of it.
int ViewObject::drawBorder(Vector center, int text_length) {
  DisplayManager &display_manager = DisplayManager::getInstance();
  const std::string line(text_length, '-');
  int result = 0;
  result += display_manager.drawString(Vector(center.getX(), center.getY() - 1), line,
                                       CENTER_JUSTIFIED, color);
  result += display_manager.drawString(Vector(center.getX(), center.getY() + 1), line,
                                       CENTER_JUSTIFIED, color);
  // For 9 characters centred at x 40, the left bar is at 40 - 4 - 1 = 35 and the right bar at 35 +
  // 9 + 1 = 45.
  const Vector left_bar(center.getX() - static_cast<float>(text_length / 2) - 1, center.getY());
  result += display_manager.drawCh(left_bar, '|', color);
  result += display_manager.drawCh(
      Vector(left_bar.getX() + static_cast<float>(text_length) + 1, center.getY()), '|', color);
  return result;
}

std::string ViewObject::serialize(std::string attr) {
  LogManager::getInstance().writeLog(25, "ViewObject::serialize(): attr is '%s'", attr.c_str());
  std::string text = Object::serialize(attr);
  for (int i = 0; i < VIEW_ATTRIBUTE_COUNT; i++) {
    const auto view_attr = static_cast<ViewObjectAttribute>(i);
    // "ALL" picks every attribute. An empty attr picks only the changed ones. Any other attr picks
    // each attribute whose token appears in it as a substring.
    const bool selected = attr == "ALL" || (attr.empty() && isModified(view_attr)) ||
                          attr.find(ATTRIBUTE_TOKEN[i]) != std::string::npos;
    if (selected) {
      // A value of 7 is written as "view_value:7,".
      text += std::string(ATTRIBUTE_KEY[i]) + ":" + serializeAttribute(view_attr) + ",";
      // Cleared once written, so the next serialize with an empty attr skips it until a setter
      // marks it again.
      view_modified[i] = false;
    }
  }
  return text;
}

std::string ViewObject::serializeAttribute(ViewObjectAttribute attr) const {
  switch (attr) {
  case VIEW_STRING:
    return view_string;
  case VALUE:
    return toString(value);
  case BORDER:
    return toString(border);
  case COLOR:
    return toString(static_cast<int>(color));
  case LOCATION:
    return toString(location);
  case DRAW_VALUE:
    return toString(draw_value);
  }
  return "";
}

int ViewObject::deserialize(std::string str) {
  const int result = Object::deserialize(str);
  deserializeViewKeys();
  return result;
}

void ViewObject::deserializeViewKeys() {
  LogManager &log_manager = LogManager::getInstance();
  std::string text = lookUp("view_string");
  if (!text.empty()) {
    log_manager.writeLog(10, "ViewObject::deserialize(): view_string is %s", text.c_str());
    setViewString(text);
  }
  text = lookUp("view_value");
  if (!text.empty()) {
    // std::atoi turns text that is not a number into 0.
    log_manager.writeLog(10, "ViewObject::deserialize(): value is %d", std::atoi(text.c_str()));
    setValue(std::atoi(text.c_str()));
  }
  text = lookUp("view_border");
  if (!text.empty()) {
    log_manager.writeLog(10, "ViewObject::deserialize(): border is %s", text.c_str());
    // Any text other than "true" turns the border off.
    setBorder(text == "true");
  }
  text = lookUp("view_color");
  if (!text.empty()) {
    log_manager.writeLog(10, "ViewObject::deserialize(): color is %d", std::atoi(text.c_str()));
    setColor(static_cast<Color>(std::atoi(text.c_str())));
  }
  // Read after view_border, so setLocation places the object using the border just read in.
  text = lookUp("view_location");
  if (!text.empty()) {
    log_manager.writeLog(10, "ViewObject::deserialize(): location is %d", std::atoi(text.c_str()));
    setLocation(std::atoi(text.c_str()));
  }
  text = lookUp("view_draw_value");
  if (!text.empty()) {
    log_manager.writeLog(10, "ViewObject::deserialize(): draw_value is %s", text.c_str());
    // Unlike the other keys, draw_value is read back without marking it changed.
    draw_value = text == "true";
  }
}

bool ViewObject::isModified() const {
  // Logs each flag up to the first one that is set. When no view flag is set, the object's own
  // answer decides.
  for (int i = 0; i < VIEW_ATTRIBUTE_COUNT; i++) {
    LogManager::getInstance().writeLog(10, "ViewObject::isModified(): %d is %s", i,
                                       view_modified[i] ? "true" : "false");
    if (view_modified[i])
      return true;
  }
  return Object::isModified();
}

bool ViewObject::isModified(ViewObjectAttribute attr) const {
  return view_modified[attr];
}

} // namespace tq
