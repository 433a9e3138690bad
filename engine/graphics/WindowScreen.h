#pragma once
// The desktop window as a screen: an SFML window of the configured pixel size, the font, and the
// rectangle and text that every cell copies, with the batch of cells queued since the last draw.
#include <memory>
#include <vector>

#include <SFML/Graphics.hpp>

#include "graphics/CellBatch.h"
#include "graphics/Screen.h"

namespace tq {

class WindowScreen : public Screen {
public:
  // Opens the window and loads the font.
  int open() override;
  void close() override;

  void drawCell(const CharacterCell &cell) override { cells.add(cell); }
  // Draws the queued cells, shows the window, then clears it to the background colour.
  int present() override;
  const std::vector<CharacterCell> &getQueuedCells() const override { return cells.getCells(); }

  int getHorizontal() const override { return horizontal_chars; }
  int getVertical() const override { return vertical_chars; }
  Vector cellsToPixels(Vector cells) const override;
  Vector pixelsToCells(Vector pixels) const override;

  // Null while closed. The cells queued so far are drawn into the window first, so that
  // whatever the caller draws or reads comes after them.
  sf::RenderWindow *getWindow();
  const sf::Font &getFont() const { return font; }
  float getGlyphScale() const { return cells.getGlyphScale(); }

private:
  int openWindow();
  int prepareCharacter();

  sf::Font font;
  std::unique_ptr<sf::RenderWindow> p_window;
  int horizontal_chars = 0;
  int vertical_chars = 0;
  std::unique_ptr<sf::RectangleShape> p_rectangle;
  sf::Color window_background_color;
  std::unique_ptr<sf::Text> p_text;
  CellBatch cells;
};

} // namespace tq
