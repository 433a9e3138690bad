/*
 * Draws a shape object's figure through one shared SFML circle shape that every draw of a defined
 * type reconfigures. draw turns the world position into view pixels, copies a named colour into r,
 * g and b, and lets configure set the figure. With a window the figure itself is drawn; with only
 * a terminal, drawCharacters stamps a character into each cell the figure's bounds cover. The
 * constructor sizes the figure from the smaller cell side times the font scale.
 */
#include "graphics/Shape.h"

#include <cmath>
#include <limits>

#include <SFML/Graphics.hpp>

#include "core/Config.h"
#include "core/LogManager.h"
#include "graphics/DisplayManager.h"

namespace tq {

namespace {

const float SQUARE_ROTATION = 45.0f;
// Divides the size to lift a square above its pixel: size 16 moves it up by about 9.14 pixels.
const float SQUARE_DROP = 1.75f;
const std::size_t MIN_CIRCLE_POINTS = 3;
const std::size_t MAX_CIRCLE_POINTS = 10;

// Truncates toward zero; a cell size that is not a number (display not started) gives 0.
float truncateCellSize(float value) {
  // Values beyond an int's range would make the cast below undefined, so they also give 0;
  // otherwise 12.7 gives 12 and -3.9 gives -3.
  if (!std::isfinite(value) ||
      std::fabs(value) > static_cast<float>(std::numeric_limits<int>::max()))
    return 0.0f;
  return static_cast<float>(static_cast<int>(value));
}

// One figure reconfigured for every draw: each draw sets all of its properties.
sf::CircleShape &figure() {
  static sf::CircleShape circle_shape(0.0f, 30);
  return circle_shape;
}

// The characters that stand for the figures in the terminal, by shape type.
const char CIRCLE_CHARACTER = 'o';
const char SQUARE_CHARACTER = '#';
const char TRIANGLE_CHARACTER = '^';

std::size_t circlePointCount(float size) {
  // Written negated so that a NaN size also gets the minimum; sizes clamp to 3..10 and truncate,
  // so 7.6 gives 7 and 24 gives 10.
  if (!(size >= MIN_CIRCLE_POINTS))
    return MIN_CIRCLE_POINTS;
  if (size > MAX_CIRCLE_POINTS)
    return MAX_CIRCLE_POINTS;
  return static_cast<std::size_t>(size);
}

} // namespace

Shape::Shape() : color(WHITE), r(255), g(255), b(255), type(CIRCLE), opacity(255) {
  // With a cell of 8.6 by 16 pixels and a font scale of 2, the smaller side 8.6 truncates to 8 and
  // the size is 16.
  float smaller_side = charWidth() < charHeight() ? charWidth() : charHeight();
  size = Config::getInstance().getFontScale() * truncateCellSize(smaller_side);
}

void Shape::setType(int new_type) {
  switch (new_type) {
  case UNDEFINED_SHAPE:
  case CIRCLE:
  case SQUARE:
  case TRIANGLE:
    type = static_cast<ShapeType>(new_type);
    return;
  default:
    LogManager::getInstance().writeLog("Shape::setType(): Unknown shape type %d. Ignoring.",
                                       new_type);
  }
}

void Shape::setColor(unsigned char red, unsigned char green, unsigned char blue) {
  color = CUSTOM;
  r = red;
  g = green;
  b = blue;
}

void Shape::draw(Vector world_pos) {
  DisplayManager &display_manager = DisplayManager::getInstance();
  sf::RenderWindow *p_window = display_manager.getWindow();
  // No window but a terminal: the figure is still configured in pixels, and only its bounds are
  // used, to choose cells.
  if (!p_window && display_manager.getTerminal()) {
    // Named colours are converted into the member channels on each draw, so a later
    // setColor(Color) takes effect at the next draw.
    if (color != CUSTOM)
      colorToRGB(color, r, g, b);
    sf::CircleShape &shape = figure();
    if (configure(shape, spacesToPixels(world_pos - display_manager.getViewOrigin())) == 0)
      drawCharacters(shape);
    return;
  }
  if (!p_window) {
    LogManager::getInstance().writeLog(5, "Shape::draw(): DisplayManager window not defined.");
    return;
  }
  Vector pixel = spacesToPixels(world_pos - display_manager.getViewOrigin());
  if (color != CUSTOM)
    colorToRGB(color, r, g, b);

  sf::CircleShape &shape = figure();
  if (configure(shape, pixel) != 0)
    return;
  LogManager::getInstance().writeLog(20, "Shape::draw(): Drawing at (%.2f, %.2f)", pixel.getX(),
                                     pixel.getY());
  p_window->draw(shape);
}

// Every cell whose centre the figure's bounds hold gets the figure's character; a figure smaller
// than a cell gets the cell that holds its centre.
void Shape::drawCharacters(const sf::CircleShape &shape) const {
  // A fully transparent figure leaves the cells as they are.
  if (opacity == 0)
    return;
  const char character = type == SQUARE     ? SQUARE_CHARACTER
                         : type == TRIANGLE ? TRIANGLE_CHARACTER
                                            : CIRCLE_CHARACTER;
  DisplayManager &display_manager = DisplayManager::getInstance();
  const Vector origin = display_manager.getViewOrigin();
  const sf::FloatRect bounds = shape.getGlobalBounds();
  const float width = charWidth();
  const float height = charHeight();
  // The first and last columns whose centres lie inside the bounds: with cells 10 wide and bounds
  // from 12 to 37, ceil(0.7) = 1 and floor(3.2) = 3 give columns 1 to 3.
  const int first_column = static_cast<int>(std::ceil(bounds.left / width - 0.5f));
  const int last_column = static_cast<int>(std::floor((bounds.left + bounds.width) / width - 0.5f));
  const int first_row = static_cast<int>(std::ceil(bounds.top / height - 0.5f));
  const int last_row = static_cast<int>(std::floor((bounds.top + bounds.height) / height - 0.5f));
  // Bounds from 12 to 14 give columns 1 to 0, an empty range; their centre 13 then falls in column
  // 1.
  if (first_column > last_column || first_row > last_row) {
    const Vector centre((bounds.left + bounds.width / 2) / width,
                        (bounds.top + bounds.height / 2) / height);
    display_manager.drawCh(Vector(std::floor(centre.getX()), std::floor(centre.getY())) + origin,
                           character, r, g, b);
    return;
  }
  for (int row = first_row; row <= last_row; row++)
    for (int column = first_column; column <= last_column; column++)
      display_manager.drawCh(Vector(static_cast<float>(column), static_cast<float>(row)) + origin,
                             character, r, g, b);
}

int Shape::configure(sf::CircleShape &shape, Vector pixel) const {
  if (type == UNDEFINED_SHAPE)
    return -1;
  shape.setFillColor(sf::Color(r, g, b, opacity));
  float x = pixel.getX();
  float y = pixel.getY();
  if (type == CIRCLE) {
    // The radius is the whole size, so with size 16 at pixel (80, 40) and the default origin, the
    // bounds start at (72, 32) and span 32 pixels.
    shape.setPointCount(circlePointCount(size));
    shape.setRadius(size);
    shape.setRotation(0.0f);
    shape.setPosition(x - size * 0.5f, y - size * 0.5f);
  } else if (type == SQUARE) {
    // A four-point circle turned by 45 degrees is an axis-aligned square.
    shape.setPointCount(4);
    shape.setRadius(size / Config::getInstance().getFontScale());
    shape.setRotation(SQUARE_ROTATION);
    shape.setPosition(x + size * 0.5f, y - size / SQUARE_DROP);
  } else {
    shape.setPointCount(3);
    shape.setRadius(size * 0.5f);
    shape.setRotation(0.0f);
    shape.setPosition(x - size * 0.5f, y - size * 0.5f);
  }
  return 0;
}

} // namespace tq
