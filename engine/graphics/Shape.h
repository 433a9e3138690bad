#pragma once
// A filled circle, square or triangle drawn in window pixels at an object's position.
// A plain value; drawing borrows the display manager's window.
#include <SFML/Graphics/CircleShape.hpp>

#include "core/Color.h"
#include "core/Vector.h"

namespace tq {

enum ShapeType {
  UNDEFINED_SHAPE = -1,
  CIRCLE = 0,
  SQUARE = 1,
  TRIANGLE = 2,
};

class Shape {
public:
  // A white opaque circle sized from the display's cells: build it after the display has started.
  Shape();

  // Accepts UNDEFINED_SHAPE, CIRCLE, SQUARE and TRIANGLE; any other value is reported and ignored.
  void setType(int new_type);
  ShapeType getType() const { return type; }
  void setColor(Color new_color) { color = new_color; }
  // A custom colour made of these channels.
  void setColor(unsigned char red, unsigned char green, unsigned char blue);
  Color getColor() const { return color; }
  void setSize(float new_size) { size = new_size; }
  float getSize() const { return size; }
  void setOpacity(unsigned char new_opacity) { opacity = new_opacity; }
  unsigned char getOpacity() const { return opacity; }

  // Draws the figure for an object standing at the world position; nothing without a screen. In
  // the terminal the figure is approximated by a character in each cell it covers.
  void draw(Vector world_pos);
  // Sets the figure's points, size, rotation, position and fill for an object whose view cell has
  // its top-left corner at the pixel. -1, with the figure untouched, for an undefined shape.
  int configure(sf::CircleShape &shape, Vector pixel) const;

private:
  void drawCharacters(const sf::CircleShape &shape) const;

  Color color;
  unsigned char r;
  unsigned char g;
  unsigned char b;
  ShapeType type;
  float size;
  unsigned char opacity;
};

} // namespace tq
