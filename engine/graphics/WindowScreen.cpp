#include "graphics/WindowScreen.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <malloc.h>
#include <new>
#include <system_error>

// The X server is reached directly once, before SFML does.
#include <X11/Xlib.h>

#include "core/Config.h"
#include "core/LogManager.h"
#include "core/utility.h"
#include "graphics/DisplayManager.h"
#include "graphics/defaultFont.h"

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

// What the X error handlers know. Xlib's handlers are process-wide, so this state is too. They
// stay in place once set: errors about a destroyed window can come in as late as the exit.
struct XFailure {
  std::function<void(bool)> hook;
  int errors = 0;
  bool connection_lost = false;
};
XFailure x_failure;

// Xlib's own handler ends the process at the first error, losing the end of the log. This one
// reports the first error and lets the game end in order; later ones follow from the first.
int onXError(::Display *p_display, XErrorEvent *p_event) {
  if (x_failure.errors++ > 0)
    return 0;
  char text[256] = "";
  XGetErrorText(p_display, p_event->error_code, text, sizeof text);
  writeError("DisplayManager: X error '%s' (request %d.%d, resource 0x%lx): ending the game.", text,
             p_event->request_code, p_event->minor_code, p_event->resourceid);
  if (x_failure.hook)
    x_failure.hook(false);
  return 0;
}

// Xlib ends the process if this returns: the hook stops the engine and ends it instead.
int onXConnectionLost(::Display *) {
  if (x_failure.connection_lost)
    std::_Exit(1);
  x_failure.connection_lost = true;
  writeError("DisplayManager: Lost the connection to the X server: ending the game.");
  if (x_failure.hook)
    x_failure.hook(true);
  std::_Exit(1);
}

// Loads the configured font, or the built-in one when no such file is there.
int loadFont(sf::Font &font, const std::string &font_file) {
  std::error_code error;
  if (!std::filesystem::exists(font_file, error)) {
    LogManager::getInstance().writeLog(
        "DisplayManager::startUp(): Font file '%s' not found; drawing with the built-in %s.",
        printable(font_file).c_str(), DEFAULT_FONT_NAME);
    if (font.loadFromMemory(DEFAULT_FONT_DATA, DEFAULT_FONT_SIZE))
      return 0;
    writeError("DisplayManager::startUp(): Unable to load the built-in font.");
    return -1;
  }
  if (font.loadFromFile(font_file))
    return 0;
  writeError("DisplayManager::startUp(): Unable to load font from file '%s'.",
             printable(font_file).c_str());
  return -1;
}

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
    writeError("DisplayManager::startUp(): Unable to allocate window!");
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
    writeError("DisplayManager::startUp(): Unable to allocate window!");
    return -1;
  }
  // Set once the window stands: SFML sets handlers of its own while it makes its context.
  x_failure.errors = 0;
  XSetErrorHandler(onXError);
  XSetIOErrorHandler(onXConnectionLost);
  p_window->setMouseCursorVisible(config.getShowMouse());
  p_window->setVerticalSyncEnabled(true);
  return loadFont(font, config.getFontFile());
}

void WindowScreen::setFailedHook(std::function<void(bool connection_lost)> hook) {
  x_failure.hook = std::move(hook);
}

int WindowScreen::prepareCharacter() {
  const Config &config = Config::getInstance();
  p_rectangle.reset(new (std::nothrow) sf::RectangleShape(sf::Vector2f(charWidth(), charHeight())));
  if (!p_rectangle) {
    writeError("DisplayManager::startUp(): Unable to allocate rectangle.");
    return -1;
  }
  p_text.reset(new (std::nothrow) sf::Text());
  if (!p_text) {
    writeError("DisplayManager::startUp(): Unable to allocate text.");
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
  // Without its server the window can be neither closed nor destroyed; the process ends next.
  if (x_failure.connection_lost)
    (void)p_window.release();
  if (p_window) {
    p_window->close();
    p_window.reset();
    if (x_failure.errors > 1)
      LogManager::getInstance().writeLog(
          "DisplayManager::shutDown(): %d more X errors followed the first.", x_failure.errors - 1);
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
  if (x_failure.connection_lost)
    return nullptr;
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
