#include "graphics/DisplayManager.h"

#include <cmath>
#include <limits>
#include <malloc.h>
#include <new>
#include <utility>

// The X server is reached directly once, before SFML does.
#include <X11/Xlib.h>

#include "core/Config.h"
#include "core/LogManager.h"
#include "world/geometry.h"

namespace tq {

namespace {

const int WINDOW_BITS_PER_PIXEL = 32;
// Freed heap the allocator keeps instead of handing it back to the system.
const int KEPT_FREE_HEAP = 64 * 1024 * 1024;

// A connection to the X server held while SFML opens its own: SFML aborts the process when it
// cannot reach the server, and a server whose only client leaves may reset and refuse the next.
class ServerConnection {
public:
  ServerConnection() : p_display(XOpenDisplay(nullptr)) {}
  ~ServerConnection() {
    if (p_display)
      XCloseDisplay(p_display);
  }
  ServerConnection(const ServerConnection &) = delete;
  ServerConnection &operator=(const ServerConnection &) = delete;
  bool isOpen() const { return p_display != nullptr; }

private:
  ::Display *p_display;
};

// The font's character size: the product truncated toward zero, and 0 for a product that is no
// size at all (negative, or infinite from a window of zero cells).
unsigned int characterSize(float product) {
  if (!std::isfinite(product) || product < 0 ||
      product > static_cast<float>(std::numeric_limits<int>::max()))
    return 0;
  return static_cast<unsigned int>(product);
}

} // namespace

DisplayManager::DisplayManager()
    : window_horizontal_pixels(0), window_vertical_pixels(0), window_horizontal_chars(0),
      window_vertical_chars(0) {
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
  window_horizontal_pixels = config.getWindowHorizontalPixels();
  window_vertical_pixels = config.getWindowVerticalPixels();
  window_horizontal_chars = config.getWindowHorizontalChars();
  window_vertical_chars = config.getWindowVerticalChars();

  if (config.getHeadless()) {
    log_manager.writeLog(1,
                         "DisplayManager::startUp(): not doing graphics since in headless mode.");
  } else if (openWindow() != 0 || prepareCharacter() != 0) {
    return -1;
  }

  Manager::startUp();
  log_manager.writeLog(5, "DisplayManager::startUp(): successfully started.");
  return 0;
}

int DisplayManager::openWindow() {
  LogManager &log_manager = LogManager::getInstance();
  const Config &config = Config::getInstance();
  ServerConnection server;
  if (!server.isOpen()) {
    log_manager.writeLog("DisplayManager::startUp(): Unable to allocate window!");
    return -1;
  }

  // The graphics driver allocates and frees large buffers for every frame it draws. By default
  // the allocator hands the top of the heap back to the system after each frame and takes it
  // again in the next, which costs ten times the page faults of keeping it (the title alone:
  // about 100,000 faults in ten seconds against 10,000).
  mallopt(M_TRIM_THRESHOLD, KEPT_FREE_HEAP);

  sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
  log_manager.writeLog(5, "DisplayManager::startUp(): window resolution (%d, %d) pixels.",
                       static_cast<int>(desktop.width), static_cast<int>(desktop.height));

  sf::VideoMode mode(static_cast<unsigned int>(window_horizontal_pixels),
                     static_cast<unsigned int>(window_vertical_pixels), WINDOW_BITS_PER_PIXEL);
  p_window.reset(new (std::nothrow) sf::RenderWindow(
      mode, sf::String(config.getWindowTitle(), std::locale()),
      static_cast<sf::Uint32>(config.getWindowStyle()), sf::ContextSettings()));
  if (!p_window || !p_window->isOpen()) {
    p_window.reset();
    log_manager.writeLog("DisplayManager::startUp(): Unable to allocate window!");
    return -1;
  }
  p_window->setMouseCursorVisible(config.getShowMouse());
  p_window->setVerticalSyncEnabled(true);

  std::string font_file = config.getFontFile();
  if (!font.loadFromFile(font_file)) {
    log_manager.writeLog("DisplayManager::startUp(): Unable to load font from file '%s'.",
                         font_file.c_str());
    return -1;
  }
  return 0;
}

int DisplayManager::prepareCharacter() {
  LogManager &log_manager = LogManager::getInstance();
  const Config &config = Config::getInstance();
  p_rectangle.reset(new (std::nothrow) sf::RectangleShape(sf::Vector2f(charWidth(), charHeight())));
  if (!p_rectangle) {
    log_manager.writeLog("DisplayManager::startUp(): Unable to allocate rectangle.");
    return -1;
  }
  p_text.reset(new (std::nothrow) sf::Text());
  if (!p_text) {
    log_manager.writeLog("DisplayManager::startUp(): Unable to allocate text.");
    return -1;
  }

  p_text->setFont(font);
  p_text->setStyle(sf::Text::Bold);
  float smaller_side = charWidth() < charHeight() ? charWidth() : charHeight();
  p_text->setCharacterSize(characterSize(config.getFontScale() * smaller_side));
  window_background_color = colorToSFML(static_cast<Color>(config.getWindowBackgroundColor()));
  p_rectangle->setFillColor(window_background_color);
  // The cell's background sits a tenth of a cell left and a fifth of a cell below its corner,
  // where the font's glyphs actually fall.
  p_rectangle->setPosition(-charWidth() / 10, charHeight() / 5);
  cells.setTemplates(*p_rectangle, *p_text, charWidth());
  return 0;
}

void DisplayManager::shutDown() {
  if (p_window) {
    p_window->close();
    p_window.reset();
  }
  cells.clear();
  p_text.reset();
  p_rectangle.reset();
  Manager::shutDown();
  LogManager::getInstance().writeLog(1, "DisplayManager::shutDown(): successfully stopped.");
}

int DisplayManager::drawCh(Vector world_pos, char ch, Color color) {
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
  if (!p_window)
    return -1;

  Vector view = worldToView(world_pos);
  Vector pixel(view.getX() * charWidth(), view.getY() * charHeight());
  LogManager::getInstance().writeLog(30,
                                     "spacesToPixels(int): spaces (%.2f,%.2f) = pixels (%.2f,%.2f)",
                                     view.getX(), view.getY(), pixel.getX(), pixel.getY());

  cells.add(CharacterCell{sf::Vector2f(pixel.getX(), pixel.getY()),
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
  if (!p_window)
    return -1;
  // What was drawn during the previous step is shown before the buffer is cleared for this one.
  cells.draw(*p_window);
  p_window->display();
  p_window->clear(window_background_color);
  return 0;
}

sf::RenderWindow *DisplayManager::getWindow() {
  if (p_window)
    cells.draw(*p_window);
  return p_window.get();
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
  Vector spaces(pixels.getX() / charWidth(), pixels.getY() / charHeight());
  LogManager::getInstance().writeLog(30,
                                     "pixelsToSpaces(): pixels (%.2f,%.2f) = spaces (%.2f,%.2f)",
                                     pixels.getX(), pixels.getY(), spaces.getX(), spaces.getY());
  return spaces;
}

} // namespace tq
