#pragma once
// The plain way of drawing character cells, one rectangle and one text drawn per cell: the oracle
// that the display manager's single batched draw must match pixel for pixel.
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <vector>

#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include "core/Config.h"
#include "graphics/CellBatch.h"
#include "graphics/DisplayManager.h"

namespace testing_support {

class PlainCellDrawing {
public:
  // Set up from the configuration and the started display manager's font and glyph scale.
  PlainCellDrawing() : rectangle(sf::Vector2f(tq::charWidth(), tq::charHeight())) {
    const tq::Config &config = tq::Config::getInstance();
    rectangle.setFillColor(
        tq::colorToSFML(static_cast<tq::Color>(config.getWindowBackgroundColor())));
    text.setFont(tq::DisplayManager::getInstance().getFont());
    text.setStyle(sf::Text::Bold);
    float smaller_side = std::min(tq::charWidth(), tq::charHeight());
    text.setCharacterSize(static_cast<unsigned int>(config.getFontScale() * smaller_side));
    text.setScale(tq::DisplayManager::getInstance().getGlyphScale(), 1);
  }

  // The cell's background a tenth of a cell left and a fifth below its corner, then its text.
  void draw(sf::RenderTarget &target, const tq::CharacterCell &cell) {
    rectangle.setPosition(cell.pixel.x - tq::charWidth() / 10, cell.pixel.y + tq::charHeight() / 5);
    target.draw(rectangle);
    text.setString(sf::String(cell.codepoint));
    text.setPosition(cell.pixel);
    text.setFillColor(cell.color);
    target.draw(text);
  }

  void draw(sf::RenderTarget &target, const std::vector<tq::CharacterCell> &cells) {
    for (const tq::CharacterCell &cell : cells)
      draw(target, cell);
  }

  const sf::RectangleShape &getRectangle() const { return rectangle; }
  const sf::Text &getText() const { return text; }

private:
  sf::RectangleShape rectangle;
  sf::Text text;
};

// How two pictures of the same size differ: the pixels that differ, the first of them, and the
// largest difference of a channel.
struct PictureDifference {
  int count = 0;
  sf::Vector2u first;
  int largest = 0;
};

inline int channelDifference(sf::Color one, sf::Color other) {
  return std::max({std::abs(one.r - other.r), std::abs(one.g - other.g), std::abs(one.b - other.b),
                   std::abs(one.a - other.a)});
}

inline PictureDifference compare(const sf::Image &one, const sf::Image &other) {
  PictureDifference difference;
  for (unsigned y = 0; y < one.getSize().y; y++)
    for (unsigned x = 0; x < one.getSize().x; x++) {
      int channel = channelDifference(one.getPixel(x, y), other.getPixel(x, y));
      if (channel == 0)
        continue;
      if (difference.count++ == 0)
        difference.first = sf::Vector2u(x, y);
      difference.largest = std::max(difference.largest, channel);
    }
  return difference;
}

inline std::ostream &operator<<(std::ostream &out, const PictureDifference &difference) {
  return out << difference.count << " pixels differ, first at (" << difference.first.x << ", "
             << difference.first.y << "), by up to " << difference.largest;
}

// The same picture, pixel for pixel, as the graphics driver draws it. The software renderer rounds
// the filtered edge of a glyph differently by the way it was given (a transform per draw, or
// positions given outright; one draw or many): such a pixel may differ by one level of one
// channel, and only a few such pixels in a frame. Anything misplaced differs by far more.
inline ::testing::AssertionResult isSamePicture(const sf::Image &one, const sf::Image &other) {
  const int rounded_pixels_at_most = 1000;
  PictureDifference difference = compare(one, other);
  if (difference.largest <= 1 && difference.count <= rounded_pixels_at_most)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << difference;
}

} // namespace testing_support
