#pragma once
// A heads-up display element: a label and an optional number drawn at a fixed place of the
// screen, optionally framed, kept in view coordinates so it stays put while the view scrolls.
// Its value is changed by view events tagged with its label.
#include <string>

#include "core/Color.h"
#include "world/Object.h"

namespace tq {

enum ViewObjectAttribute {
  VIEW_STRING = 0,
  VALUE = 1,
  BORDER = 2,
  COLOR = 3,
  LOCATION = 4,
  DRAW_VALUE = 5,
};
const int VIEW_ATTRIBUTE_COUNT = 6;

// The nine screen places; a view object placed by position has location -1 instead.
enum ViewObjectLocation {
  TOP_LEFT = 0,
  TOP_CENTER = 1,
  TOP_RIGHT = 2,
  CENTER_LEFT = 3,
  CENTER_CENTER = 4,
  CENTER_RIGHT = 5,
  BOTTOM_LEFT = 6,
  BOTTOM_CENTER = 7,
  BOTTOM_RIGHT = 8,
};

class ViewObject : public Object {
public:
  ViewObject();
  ~ViewObject() override;

  // Moves to one of the nine places, from the current view size and border.
  void setLocation(int new_location);
  int getLocation() const;
  // A position in view cells; placing by position forgets the location code.
  int setPosition(Vector new_pos) override;

  void setValue(int new_value);
  int getValue() const;
  void setViewString(std::string new_view_string);
  std::string getViewString() const;
  void setBorder(bool new_border);
  bool getBorder() const;
  void setColor(Color new_color);
  Color getColor() const;
  void setDrawValue(bool new_draw_value);
  bool getDrawValue() const;

  int eventHandler(const Event *p_event) override;
  int draw() override;

  // The object's text form followed by the view attributes selected by attr, as for Object.
  std::string serialize(std::string attr) override;
  // Applies the object's keys and then the view keys found in str; the object's result.
  int deserialize(std::string str) override;

  bool isModified() const override;
  virtual bool isModified(ViewObjectAttribute attr) const;
  using Object::isModified;

private:
  std::string view_string;
  int value;
  bool draw_value;
  bool border;
  Color color;
  int location;
  bool view_modified[VIEW_ATTRIBUTE_COUNT];

  std::string displayText() const;
  std::string serializeAttribute(ViewObjectAttribute attr) const;
  void deserializeViewKeys();
  int drawBorder(Vector center, int text_length);
};

} // namespace tq
