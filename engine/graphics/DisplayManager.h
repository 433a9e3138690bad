#pragma once
// The desktop window drawn as a grid of coloured character cells. Owns the window, the font, the
// rectangle and text that every cell copies, and the batch of cells queued for the window since it
// was last drawn into; headless, it owns no window at all.
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>

#include "core/Manager.h"
#include "graphics/CellBatch.h"
#include "graphics/Color.h"
#include "world/Vector.h"

namespace tq {

enum Justification {
  LEFT_JUSTIFIED = 0,
  CENTER_JUSTIFIED = 1,
  RIGHT_JUSTIFIED = 2,
};

class DisplayManager : public Manager {
public:
  static DisplayManager &getInstance();
  DisplayManager(const DisplayManager &) = delete;
  DisplayManager &operator=(const DisplayManager &) = delete;
  ~DisplayManager() override;

  // Opens the window and loads the font, or only takes the cell geometry when headless.
  int startUp() override;
  void shutDown() override;

  // Draws one character at a world position: its background cell, then the character itself.
  // The cell is queued and reaches the window, in call order, with the next swap or the next
  // call of getWindow. -1 when not started, headless or without a window.
  int drawCh(Vector world_pos, char ch, Color color);
  int drawCh(Vector world_pos, char ch, unsigned char red, unsigned char green, unsigned char blue);
  // Draws a string along one row, left-justified, centred or right-justified on the position.
  int drawString(Vector world_pos, std::string str, Justification just, Color color);
  // Shows the frame drawn since the last call, then clears the window to the background colour.
  int swapBuffers();

  // The window size in characters (0 before start-up).
  int getHorizontal() const { return window_horizontal_chars; }
  int getVertical() const { return window_vertical_chars; }
  // The window size in pixels (0 before start-up).
  int getHorizontalPixels() const { return window_horizontal_pixels; }
  int getVerticalPixels() const { return window_vertical_pixels; }
  // Null when headless or not started. The cells queued so far are drawn into the window first,
  // so that whatever the caller draws or reads comes after them.
  sf::RenderWindow *getWindow();
  // The font every character is drawn with, and the horizontal scale that keeps its glyphs whole
  // inside their cells (1 when they fit as they are).
  const sf::Font &getFont() const { return font; }
  float getGlyphScale() const { return cells.getGlyphScale(); }
  // The cells drawn since the window was last drawn into, in call order.
  const std::vector<CharacterCell> &getQueuedCells() const { return cells.getCells(); }

private:
  DisplayManager();
  int openWindow();
  int prepareCharacter();

  sf::Font font;
  std::unique_ptr<sf::RenderWindow> p_window;
  int window_horizontal_pixels;
  int window_vertical_pixels;
  int window_horizontal_chars;
  int window_vertical_chars;
  std::unique_ptr<sf::RectangleShape> p_rectangle;
  sf::Color window_background_color;
  std::unique_ptr<sf::Text> p_text;
  CellBatch cells;
};

// The channels of a colour; CUSTOM and unsupported values leave the outputs untouched.
void colorToRGB(Color color, unsigned char &red, unsigned char &green, unsigned char &blue);
// The SFML colour of a colour; CUSTOM and unsupported values give white.
sf::Color colorToSFML(Color color);

// Pixels per character cell, from the display manager's configured window.
float charWidth();
float charHeight();
// Conversions between character cells and window pixels.
Vector spacesToPixels(Vector spaces);
Vector pixelsToSpaces(Vector pixels);

} // namespace tq
