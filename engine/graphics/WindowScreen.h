#pragma once
// The desktop window as a screen: an SFML window of the configured pixel size, the font, and the
// rectangle and text that every cell copies, with the batch of cells queued since the last draw.
#include <functional>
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

  // Called once when the X server reports an error, such as the window destroyed under the
  // game (connection_lost false: the program carries on and should end soon), or when the
  // connection to the server is lost (true: Xlib does not survive it, so the hook must end the
  // process and never return). Either way the error is in the log and on standard error first.
  static void setFailedHook(std::function<void(bool connection_lost)> hook);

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
