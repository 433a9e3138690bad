#pragma once
// The game drawn as a grid of coloured character cells on a screen: the desktop window, or the
// text terminal the game was started in when the configured display is the terminal. Owns both
// screens and draws on the one chosen at start-up; headless, it draws on none.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>

#include "core/Color.h"
#include "core/Manager.h"
#include "core/Vector.h"
#include "graphics/CharacterCell.h"

namespace tq {

class Screen;
class TerminalScreen;
class WindowScreen;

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

  // Opens the configured screen, or only takes the cell geometry when headless.
  int startUp() override;
  void shutDown() override;

  // Draws one character at a world position: its background cell, then the character itself.
  // The cell is queued and reaches the screen, in call order, with the next swap (or, in the
  // window, the next call of getWindow). -1 when not started, headless or without a screen.
  int drawCh(Vector world_pos, char ch, Color color);
  int drawCh(Vector world_pos, char ch, unsigned char red, unsigned char green, unsigned char blue);
  // Draws a string along one row, left-justified, centred or right-justified on the position.
  int drawString(Vector world_pos, std::string str, Justification just, Color color);
  // Shows the frame drawn since the last call, then starts an empty one in the background colour.
  int swapBuffers();

  // The window size in characters (0 before start-up).
  int getHorizontal() const { return window_horizontal_chars; }
  int getVertical() const { return window_vertical_chars; }
  // The window size in pixels (0 before start-up).
  int getHorizontalPixels() const { return window_horizontal_pixels; }
  int getVerticalPixels() const { return window_vertical_pixels; }
  // Null when headless, not started or drawing in the terminal. The cells queued so far are drawn
  // into the window first, so that whatever the caller draws or reads comes after them.
  sf::RenderWindow *getWindow();
  // The terminal being drawn in, or null.
  TerminalScreen *getTerminal();
  // The world position drawn at the screen's top-left cell; the world manager keeps it at its
  // view's corner.
  void setViewOrigin(Vector new_view_origin) { view_origin = new_view_origin; }
  Vector getViewOrigin() const { return view_origin; }
  // The font every character is drawn with, and the horizontal scale that keeps its glyphs whole
  // inside their cells (1 when they fit as they are).
  const sf::Font &getFont() const;
  float getGlyphScale() const;
  // The cells drawn since the screen was last drawn on, in call order.
  const std::vector<CharacterCell> &getQueuedCells() const;

  // Called once when the X server reports an error under the window, or when the connection to
  // it is lost; see WindowScreen::setFailedHook.
  void setDisplayFailedHook(std::function<void(bool connection_lost)> hook);

private:
  DisplayManager();
  int openScreen();

  int window_horizontal_pixels;
  int window_vertical_pixels;
  int window_horizontal_chars;
  int window_vertical_chars;
  // Made with the manager and kept for its life, so that the window's getters always have one.
  std::unique_ptr<WindowScreen> p_window_screen;
  std::unique_ptr<TerminalScreen> p_terminal;
  // The screen drawn on: null before start-up, when headless and after shut-down.
  Screen *p_screen = nullptr;
  Vector view_origin;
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
