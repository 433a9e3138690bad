#include "graphics/WindowScreen.h"

#include <cmath>
#include <limits>
#include <malloc.h>
#include <new>

// The X server is reached directly once, before SFML does.
#include <X11/Xlib.h>

#include "core/Config.h"
#include "core/LogManager.h"
#include "graphics/DisplayManager.h"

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

int WindowScreen::open() {
  const Config &config = Config::getInstance();
  horizontal_chars = config.getWindowHorizontalChars();
  vertical_chars = config.getWindowVerticalChars();
  return openWindow() != 0 || prepareCharacter() != 0 ? -1 : 0;
}

int WindowScreen::openWindow() {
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

  sf::VideoMode mode(static_cast<unsigned int>(config.getWindowHorizontalPixels()),
                     static_cast<unsigned int>(config.getWindowVerticalPixels()),
                     WINDOW_BITS_PER_PIXEL);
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

int WindowScreen::prepareCharacter() {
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

void WindowScreen::close() {
  if (p_window) {
    p_window->close();
    p_window.reset();
  }
  cells.clear();
  p_text.reset();
  p_rectangle.reset();
}

int WindowScreen::present() {
  if (!p_window)
    return -1;
  // What was drawn during the previous step is shown before the buffer is cleared for this one.
  cells.draw(*p_window);
  p_window->display();
  p_window->clear(window_background_color);
  return 0;
}

sf::RenderWindow *WindowScreen::getWindow() {
  if (p_window)
    cells.draw(*p_window);
  return p_window.get();
}

Vector WindowScreen::cellsToPixels(Vector cells_position) const {
  return Vector(cells_position.getX() * charWidth(), cells_position.getY() * charHeight());
}

Vector WindowScreen::pixelsToCells(Vector pixels) const {
  return Vector(pixels.getX() / charWidth(), pixels.getY() / charHeight());
}

} // namespace tq
