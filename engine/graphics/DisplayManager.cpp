/*
 * Turns world positions into character cells queued on the screen picked at start-up, and converts
 * between cells and pixels. startUp reads the window geometry from the configuration and, unless
 * headless, openScreen chooses the window or the terminal and opens it; p_screen is set only then,
 * and every drawing call checks it. drawString goes through drawCh, which shifts by the view
 * origin, scales by charWidth and charHeight and hands one CharacterCell to the screen, and
 * swapBuffers presents the queue. The window screen lives as long as the manager, so its getters
 * and the queue fallback work without an opened screen.
 */
#include "graphics/DisplayManager.h"

#include <new>

#include "core/Config.h"
#include "core/LogManager.h"
#include "graphics/Screen.h"
#include "graphics/TerminalScreen.h"
#include "graphics/WindowScreen.h"

namespace tq {

DisplayManager::DisplayManager()
    : window_horizontal_pixels(0), window_vertical_pixels(0), window_horizontal_chars(0),
      window_vertical_chars(0), p_window_screen(std::make_unique<WindowScreen>()) {
  setType("DisplayManager");
}

DisplayManager::~DisplayManager() = default;

DisplayManager &DisplayManager::getInstance() {
  static DisplayManager display_manager;
  return display_manager;
}

int DisplayManager::startUp() {
  LogManager &log_manager = LogManager::getInstance();
  if (isStarted()) {
    log_manager.writeLog("DisplayManager::startUp(): Already started.");
    return 0;
  }

  const Config &config = Config::getInstance();
  // The geometry is read even when headless, so charWidth, charHeight and the conversions still
  // give cell sizes.
  window_horizontal_pixels = config.getWindowHorizontalPixels();
  window_vertical_pixels = config.getWindowVerticalPixels();
  window_horizontal_chars = config.getWindowHorizontalChars();
  window_vertical_chars = config.getWindowVerticalChars();

  if (config.getHeadless()) {
    log_manager.writeLog(1,
                         "DisplayManager::startUp(): not doing graphics since in headless mode.");
  } else if (openScreen() != 0) {
    return -1;
  }

  Manager::startUp();
  log_manager.writeLog(5, "DisplayManager::startUp(): successfully started.");
  return 0;
}

int DisplayManager::openScreen() {
  Screen *p_chosen = p_window_screen.get();
  if (Config::getInstance().getDisplay() == DISPLAY_TERMINAL) {
    // The terminal screen is made the first time it is chosen and kept for later start-ups; if its
    // allocation fails, the null pointer makes this call return -1.
    if (!p_terminal)
      p_terminal.reset(new (std::nothrow) TerminalScreen());
    p_chosen = p_terminal.get();
  }
  if (!p_chosen || p_chosen->open() != 0)
    return -1;
  p_screen = p_chosen;
  return 0;
}

void DisplayManager::shutDown() {
  // A screen whose opening failed half-way is closed too.
  p_window_screen->close();
  if (p_terminal)
    p_terminal->close();
  p_screen = nullptr;
  Manager::shutDown();
  LogManager::getInstance().writeLog(1, "DisplayManager::shutDown(): successfully stopped.");
}

sf::RenderWindow *DisplayManager::getWindow() {
  return p_window_screen->getWindow();
}

TerminalScreen *DisplayManager::getTerminal() {
  // The terminal object outlives its use, so it counts only while it is the screen being drawn on;
  // after a window start-up or shut-down this gives null.
  return p_screen == p_terminal.get() ? p_terminal.get() : nullptr;
}

const sf::Font &DisplayManager::getFont() const {
  return p_window_screen->getFont();
}

float DisplayManager::getGlyphScale() const {
  return p_window_screen->getGlyphScale();
}

const std::vector<CharacterCell> &DisplayManager::getQueuedCells() const {
  // Before start-up, when headless and after shut-down there is no chosen screen, so the window's
  // queue stands in and a reference can always be returned.
  return p_screen ? p_screen->getQueuedCells() : p_window_screen->getQueuedCells();
}

int DisplayManager::drawCh(Vector world_pos, char ch, Color color) {
  // The headless check comes before the colour conversion, so nothing is converted or logged for a
  // cell that would not be drawn.
  if (Config::getInstance().getHeadless())
    return -1;
  // CUSTOM and unsupported colours leave the channels alone, so they draw white.
  unsigned char red = 255;
  unsigned char green = 255;
  unsigned char blue = 255;
  colorToRGB(color, red, green, blue);
  return drawCh(world_pos, ch, red, green, blue);
}

int DisplayManager::drawCh(Vector world_pos, char ch, unsigned char red, unsigned char green,
                           unsigned char blue) {
  if (!isStarted()) {
    LogManager::getInstance().writeLog("%s not started!", getType().c_str());
    return -1;
  }
  if (!p_screen)
    return -1;

  // Example: with an 800-pixel window 80 characters wide, charWidth is 10; world x 15 with the
  // view origin at x 5 is view x 10, drawn at pixel x 100.
  Vector view = world_pos - view_origin;
  Vector pixel(view.getX() * charWidth(), view.getY() * charHeight());
  LogManager::getInstance().writeLog(30,
                                     "spacesToPixels(int): spaces (%.2f,%.2f) = pixels (%.2f,%.2f)",
                                     view.getX(), view.getY(), pixel.getX(), pixel.getY());

  p_screen->drawCell(CharacterCell{sf::Vector2f(pixel.getX(), pixel.getY()),
                          sf::String(ch, std::locale())[0], sf::Color(red, green, blue, 255)});
  return 0;
}

int DisplayManager::drawString(Vector world_pos, std::string str, Justification just, Color color) {
  if (!isStarted()) {
    LogManager::getInstance().writeLog("%s not started!", getType().c_str());
    return -1;
  }
  if (Config::getInstance().getHeadless())
    return -1;

  int length = static_cast<int>(str.size());
  Vector start = world_pos;
  if (just == CENTER_JUSTIFIED)
    start.setX(start.getX() - static_cast<float>(length / 2));
  else if (just == RIGHT_JUSTIFIED)
    start.setX(start.getX() - static_cast<float>(length));

  for (int i = 0; i < length; i++)
    drawCh(Vector(start.getX() + static_cast<float>(i), start.getY()),
           str[static_cast<std::string::size_type>(i)], color);
  return 0;
}

int DisplayManager::swapBuffers() {
  if (!isStarted()) {
    LogManager::getInstance().writeLog("%s not started!", getType().c_str());
    return -1;
  }
  if (!p_screen)
    return -1;
  return p_screen->present();
}

void colorToRGB(Color color, unsigned char &red, unsigned char &green, unsigned char &blue) {
  switch (color) {
  case BLACK:
    red = 0, green = 0, blue = 0;
    return;
  case RED:
    red = 255, green = 0, blue = 0;
    return;
  case GREEN:
    red = 0, green = 255, blue = 0;
    return;
  case YELLOW:
    red = 255, green = 255, blue = 0;
    return;
  case BLUE:
    red = 0, green = 0, blue = 255;
    return;
  case MAGENTA:
    red = 255, green = 0, blue = 255;
    return;
  case CYAN:
    red = 0, green = 255, blue = 255;
    return;
  case WHITE:
    red = 255, green = 255, blue = 255;
    return;
  case CUSTOM:
    return;
  }
  // Reached only by values outside the enum, since every named colour returns inside the switch.
  LogManager::getInstance().writeLog(5, "colorToRGB(): Color %d not supported.",
                                     static_cast<int>(color));
}

sf::Color colorToSFML(Color color) {
  switch (color) {
  case BLACK:
    return sf::Color::Black;
  case RED:
    return sf::Color::Red;
  case GREEN:
    return sf::Color::Green;
  case YELLOW:
    return sf::Color::Yellow;
  case BLUE:
    return sf::Color::Blue;
  case MAGENTA:
    return sf::Color::Magenta;
  case CYAN:
    return sf::Color::Cyan;
  case WHITE:
    return sf::Color::White;
  case CUSTOM:
    LogManager::getInstance().writeLog(5, "colorToSFML(): Color is CUSTOM.");
    return sf::Color::White;
  }
  LogManager::getInstance().writeLog(5, "colorToSFML(): Color %d not supported.",
                                     static_cast<int>(color));
  return sf::Color::White;
}

float charWidth() {
  const DisplayManager &display = DisplayManager::getInstance();
  return static_cast<float>(display.getHorizontalPixels()) /
         static_cast<float>(display.getHorizontal());
}

float charHeight() {
  const DisplayManager &display = DisplayManager::getInstance();
  return static_cast<float>(display.getVerticalPixels()) /
         static_cast<float>(display.getVertical());
}

Vector spacesToPixels(Vector spaces) {
  Vector pixels(spaces.getX() * charWidth(), spaces.getY() * charHeight());
  LogManager::getInstance().writeLog(30,
                                     "spacesToPixels(int): spaces (%.2f,%.2f) = pixels (%.2f,%.2f)",
                                     spaces.getX(), spaces.getY(), pixels.getX(), pixels.getY());
  return pixels;
}

Vector pixelsToSpaces(Vector pixels) {
  // Dividing by the cell size gives fractional cells: pixel x 105 with 10-pixel cells is 10.5
  // spaces.
  Vector spaces(pixels.getX() / charWidth(), pixels.getY() / charHeight());
  LogManager::getInstance().writeLog(30,
                                     "pixelsToSpaces(): pixels (%.2f,%.2f) = spaces (%.2f,%.2f)",
                                     pixels.getX(), pixels.getY(), spaces.getX(), spaces.getY());
  return spaces;
}

void DisplayManager::setDisplayFailedHook(std::function<void(bool connection_lost)> hook) {
  // The hook is handed to the WindowScreen class itself rather than to p_window_screen, and it is
  // set whichever screen is chosen.
  WindowScreen::setFailedHook(std::move(hook));
}

} // namespace tq
