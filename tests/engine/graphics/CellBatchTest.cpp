#include "graphics/CellBatch.h"

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlainCellDrawing.h"
#include "WindowTestSupport.h"
#include "graphics/DisplayManager.h"
#include "graphics/Shape.h"
#include "world/geometry.h"

using namespace tq;
using testing_support::compare;
using testing_support::PixelArea;
using testing_support::PlainCellDrawing;

namespace {

// A drawing call of a frame: a character cell in a colour or in given channels, or a shape.
struct Drawing {
  Vector world_pos;
  char ch;
  Color color;
  int shape_type;
  bool by_channels;
  sf::Color channels;
};

const int NO_SHAPE = UNDEFINED_SHAPE;

// Cells of every colour (CUSTOM draws white), some in channels of their own, and of every
// printable character, at whole and fractional positions, some beyond the window's edges, with a
// shape every few dozen cells.
std::vector<Drawing> randomFrame(unsigned seed, int count) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> x(-1, 81);
  std::uniform_real_distribution<float> y(-1, 25);
  std::uniform_int_distribution<int> ch(' ', '~');
  std::uniform_int_distribution<int> color(BLACK, CUSTOM);
  std::uniform_int_distribution<int> channel(0, 255);
  std::uniform_int_distribution<int> shape(CIRCLE, TRIANGLE);
  std::vector<Drawing> frame;
  for (int i = 0; i < count; i++) {
    Drawing drawing;
    float column = x(random);
    float row = y(random);
    bool whole = i % 2 == 0;
    drawing.world_pos = whole ? Vector(std::floor(column), std::floor(row)) : Vector(column, row);
    drawing.ch = static_cast<char>(ch(random));
    drawing.color = static_cast<Color>(color(random));
    drawing.shape_type = i % 37 == 36 ? shape(random) : NO_SHAPE;
    drawing.by_channels = i % 5 == 4;
    drawing.channels.r = static_cast<sf::Uint8>(channel(random));
    drawing.channels.g = static_cast<sf::Uint8>(channel(random));
    drawing.channels.b = static_cast<sf::Uint8>(channel(random));
    frame.push_back(drawing);
  }
  return frame;
}

class CellBatchWindow : public testing_support::WindowTest {
protected:
  std::string extraConfig() const override { return "window_background_color:blue,"; }
  // The plain drawing copies the started display's geometry and font.
  void SetUp() override {
    WindowTest::SetUp();
    plain = std::make_unique<PlainCellDrawing>();
  }

  // The frame with each cell drawn by the given drawing and each shape by itself.
  sf::Image draw(const std::vector<Drawing> &frame,
                 const std::function<void(const Drawing &)> &draw_cell) {
    window()->clear(sf::Color::Blue);
    for (const Drawing &drawing : frame) {
      if (drawing.shape_type == NO_SHAPE) {
        draw_cell(drawing);
        continue;
      }
      Shape shape;
      shape.setType(drawing.shape_type);
      shape.setColor(drawing.color);
      shape.setOpacity(160);
      shape.draw(drawing.world_pos);
    }
    return shot();
  }

  // The cells through the display manager: queued, and flushed by each shape and the shot.
  sf::Image batched(const std::vector<Drawing> &frame) {
    return draw(frame, [](const Drawing &drawing) {
      DisplayManager &display = DisplayManager::getInstance();
      const sf::Color &channels = drawing.channels;
      EXPECT_EQ(drawing.by_channels ? display.drawCh(drawing.world_pos, drawing.ch, channels.r,
                                                     channels.g, channels.b)
                                    : display.drawCh(drawing.world_pos, drawing.ch, drawing.color),
                0);
    });
  }

  // Each cell drawn on its own, by the same quads as the batch or as a rectangle and a text.
  sf::Image oneQuadPairPerDraw(const std::vector<Drawing> &frame) {
    sf::RectangleShape background = plain->getRectangle();
    background.setPosition(-charWidth() / 10, charHeight() / 5);
    CellBatch batch;
    batch.setTemplates(background, plain->getText(), charWidth());
    return draw(frame, [this, &batch](const Drawing &drawing) {
      batch.add(cellOf(drawing));
      batch.draw(*window());
    });
  }
  sf::Image rectangleAndTextPerDraw(const std::vector<Drawing> &frame) {
    return draw(frame, [this](const Drawing &drawing) { plain->draw(*window(), cellOf(drawing)); });
  }

  static CharacterCell cellOf(const Drawing &drawing) {
    Vector pixel = spacesToPixels(worldToView(drawing.world_pos));
    sf::Color color = drawing.channels;
    if (!drawing.by_channels) {
      color = sf::Color::White;
      colorToRGB(drawing.color, color.r, color.g, color.b);
    }
    return CharacterCell{sf::Vector2f(pixel.getX(), pixel.getY()),
                         static_cast<sf::Uint32>(drawing.ch), color};
  }

  std::unique_ptr<PlainCellDrawing> plain;
};

TEST_F(CellBatchWindow, RandomFramesMatchCellByCellDrawing) {
  // The first frame loads every glyph while it is queued, growing the font's texture.
  for (unsigned seed = 1; seed <= 6; seed++) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<Drawing> frame = randomFrame(seed, 700);
    sf::Image image = batched(frame);

    for (const sf::Image &cell_by_cell :
         {oneQuadPairPerDraw(frame), rectangleAndTextPerDraw(frame)})
      EXPECT_TRUE(testing_support::isSamePicture(image, cell_by_cell));
  }
}

// Every printable character in a cell of its own, two cells apart, on every other row.
Vector slotOf(char ch) {
  int index = ch - ' ';
  return Vector(static_cast<float>(1 + 2 * (index % 39)), static_cast<float>(1 + 2 * (index / 39)));
}

// The pixels whose centres fall inside a slot's background, widened up and down to the rows
// between: a glyph may reach above its background, never beside it.
PixelArea backgroundColumns(Vector slot) {
  float left = slot.getX() * 12.8f - 1.28f;
  return {static_cast<int>(std::ceil(left - 0.5f)), static_cast<int>(slot.getY() * 32) - 16,
          static_cast<int>(std::ceil(left + 12.8f - 0.5f)),
          static_cast<int>(slot.getY() * 32) + 48};
}

TEST_F(CellBatchWindow, EveryGlyphStaysWholeInsideItsCellBetweenNeighbours) {
  DisplayManager &display = DisplayManager::getInstance();
  window()->clear(sf::Color::Blue);
  for (char ch = ' '; ch <= '~'; ch++)
    display.drawCh(slotOf(ch), ch, YELLOW);
  sf::Image alone = shot();

  // The widest glyphs as neighbours, drawn left of the character first and right of it last.
  window()->clear(sf::Color::Blue);
  for (char ch = ' '; ch <= '~'; ch++) {
    display.drawCh(slotOf(ch) - Vector(1, 0), 'W', RED);
    display.drawCh(slotOf(ch), ch, YELLOW);
    display.drawCh(slotOf(ch) + Vector(1, 0), 'M', GREEN);
  }
  sf::Image between = shot();

  for (char ch = ' '; ch <= '~'; ch++) {
    SCOPED_TRACE(std::string("character ") + ch);
    PixelArea cell = backgroundColumns(slotOf(ch));
    PixelArea beside_and_cell{cell.left - 13, cell.top, cell.right + 13, cell.bottom};
    int drawn_alone = testing_support::countPixels(
        alone, beside_and_cell, [](sf::Color pixel) { return pixel != sf::Color::Blue; });
    EXPECT_EQ(testing_support::countPixels(
                  alone, cell, [](sf::Color pixel) { return pixel != sf::Color::Blue; }),
              drawn_alone)
        << "the glyph reaches beside its cell";
    EXPECT_EQ(ch == ' ', drawn_alone == 0);
    for (int y = cell.top; y < cell.bottom; y++)
      for (int x = cell.left; x < cell.right; x++)
        ASSERT_EQ(alone.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)),
                  between.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)))
            << "at " << x << "," << y;
  }
}

} // namespace
