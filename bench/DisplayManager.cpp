// The cost of one frame in a real window (run under a private X server by `make bench`): a full
// screen of cells, the game's title and a 300-cell frame through the display manager, next to the
// same full screen drawn cell by cell, a bare vertex array of it, and clear-and-display alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>

#include "core/Config.h"
#include "core/LogManager.h"
#include "graphics/DisplayManager.h"
#include "graphics/ResourceManager.h"
#include "graphics/Sprite.h"

namespace {

// The display in a real window with the game's font, and the resources for the title sprite.
class WindowedDisplay {
public:
  WindowedDisplay() {
    setenv("TARQUEL_LOG", "/dev/null", 1);
    tq::Config::getInstance().loadConfig(std::string("font_file:") + TQ_SOURCE_DIR +
                                         "/tq-font.ttf,");
    started = tq::LogManager::getInstance().startUp() == 0 &&
              tq::DisplayManager::getInstance().startUp() == 0 &&
              tq::ResourceManager::getInstance().startUp() == 0 &&
              tq::ResourceManager::getInstance().loadSprite(
                  std::string(TQ_SOURCE_DIR) + "/sprites/title-spr.txt", "title") == 0;
  }
  ~WindowedDisplay() {
    tq::ResourceManager::getInstance().shutDown();
    tq::DisplayManager::getInstance().shutDown();
    tq::LogManager::getInstance().shutDown();
  }
  bool isStarted() const { return started; }

private:
  bool started = false;
};

WindowedDisplay &display() {
  static WindowedDisplay instance;
  return instance;
}

struct BenchCell {
  tq::Vector position;
  char ch;
  tq::Color color;
};

// Every cell of the 80 x 24 window, printable characters in every colour, always the same.
const std::vector<BenchCell> &fullScreen() {
  static std::vector<BenchCell> cells = [] {
    std::mt19937 random(12);
    std::uniform_int_distribution<int> ch('!', '~');
    std::uniform_int_distribution<int> color(tq::RED, tq::WHITE);
    std::vector<BenchCell> screen;
    for (int y = 0; y < 24; y++)
      for (int x = 0; x < 80; x++)
        screen.push_back({tq::Vector(static_cast<float>(x), static_cast<float>(y)),
                          static_cast<char>(ch(random)), static_cast<tq::Color>(color(random))});
    return screen;
  }();
  return cells;
}

bool skipWithoutWindow(benchmark::State &state) {
  if (display().isStarted())
    return false;
  state.SkipWithError("no window: run under an X server");
  return true;
}

// The first count cells of the full screen through the display manager, then the swap.
void drawFullScreen(std::size_t count) {
  tq::DisplayManager &display_manager = tq::DisplayManager::getInstance();
  const std::vector<BenchCell> &cells = fullScreen();
  for (std::size_t i = 0; i < count; i++)
    display_manager.drawCh(cells[i].position, cells[i].ch, cells[i].color);
  display_manager.swapBuffers();
}

void drawCells(benchmark::State &state, std::size_t count) {
  if (skipWithoutWindow(state))
    return;
  for (auto _ : state)
    drawFullScreen(count);
  state.counters["cells"] = static_cast<double>(count);
}

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

void BM_FullFrame(benchmark::State &state) {
  drawCells(state, fullScreen().size());
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);

void BM_300Cells(benchmark::State &state) {
  drawCells(state, 300);
}
BENCHMARK(BM_300Cells)->Unit(benchmark::kMillisecond);

void BM_Title(benchmark::State &state) {
  if (skipWithoutWindow(state))
    return;
  tq::Sprite *p_title = tq::ResourceManager::getInstance().getSprite("title");
  for (auto _ : state) {
    p_title->draw(0, tq::Vector(40, 12), ' ');
    tq::DisplayManager::getInstance().swapBuffers();
  }
}
BENCHMARK(BM_Title)->Unit(benchmark::kMillisecond);

// The full screen as each cell used to be drawn: a rectangle and a one-letter text per cell.
void BM_FullFrameCellByCell(benchmark::State &state) {
  if (skipWithoutWindow(state))
    return;
  tq::DisplayManager &display_manager = tq::DisplayManager::getInstance();
  sf::RenderWindow &window = *display_manager.getWindow();
  sf::RectangleShape rectangle(sf::Vector2f(tq::charWidth(), tq::charHeight()));
  rectangle.setFillColor(sf::Color::Black);
  sf::Text text;
  text.setFont(display_manager.getFont());
  text.setStyle(sf::Text::Bold);
  text.setCharacterSize(25);
  for (auto _ : state) {
    for (const BenchCell &cell : fullScreen()) {
      sf::Vector2f pixel(cell.position.getX() * tq::charWidth(),
                         cell.position.getY() * tq::charHeight());
      rectangle.setPosition(pixel.x - tq::charWidth() / 10, pixel.y + tq::charHeight() / 5);
      window.draw(rectangle);
      text.setString(sf::String(cell.ch));
      text.setPosition(pixel);
      text.setFillColor(tq::colorToSFML(cell.color));
      window.draw(text);
    }
    display_manager.swapBuffers();
  }
}
BENCHMARK(BM_FullFrameCellByCell)->Unit(benchmark::kMillisecond);

// The least any drawing of the full screen can cost: its background and glyph quads built once
// into a vertex array, then drawn, displayed and cleared each frame.
class BareVertexArray {
public:
  BareVertexArray() : font(tq::DisplayManager::getInstance().getFont()), quads(sf::Triangles) {
    for (const BenchCell &cell : fullScreen()) {
      sf::Vector2f pixel(cell.position.getX() * tq::charWidth(),
                         cell.position.getY() * tq::charHeight());
      addQuad(sf::FloatRect(pixel.x - tq::charWidth() / 10, pixel.y + tq::charHeight() / 5,
                            tq::charWidth(), tq::charHeight()),
              sf::FloatRect(1, 1, 0, 0), sf::Color::Black);
      const sf::Glyph &glyph = font.getGlyph(static_cast<sf::Uint32>(cell.ch), 25, true);
      addQuad(sf::FloatRect(pixel.x + glyph.bounds.left, pixel.y + 25 + glyph.bounds.top,
                            glyph.bounds.width, glyph.bounds.height),
              sf::FloatRect(glyph.textureRect), tq::colorToSFML(cell.color));
    }
  }

  void drawFrame(sf::RenderWindow &window) const {
    window.draw(quads, sf::RenderStates(&font.getTexture(25)));
    window.display();
    window.clear();
  }

private:
  void addQuad(sf::FloatRect area, sf::FloatRect texels, sf::Color color) {
    const sf::Vector2f corners[] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};
    for (sf::Vector2f corner : corners)
      quads.append(sf::Vertex(
          sf::Vector2f(area.left + corner.x * area.width, area.top + corner.y * area.height), color,
          sf::Vector2f(texels.left + corner.x * texels.width,
                       texels.top + corner.y * texels.height)));
  }

  const sf::Font &font;
  sf::VertexArray quads;
};

void BM_BareVertexArray(benchmark::State &state) {
  if (skipWithoutWindow(state))
    return;
  sf::RenderWindow &window = *tq::DisplayManager::getInstance().getWindow();
  BareVertexArray bare;
  for (auto _ : state)
    bare.drawFrame(window);
}
BENCHMARK(BM_BareVertexArray)->Unit(benchmark::kMillisecond);

// The full screen through the display manager and as a bare vertex array, frame after frame in
// turn, so that both meet the same load of a shared machine: the median of each, and their ratio.
void BM_FullFrameOverBareVertexArray(benchmark::State &state) {
  if (skipWithoutWindow(state))
    return;
  sf::RenderWindow &window = *tq::DisplayManager::getInstance().getWindow();
  BareVertexArray bare;
  std::vector<double> through_display;
  std::vector<double> through_bare;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    drawFullScreen(fullScreen().size());
    auto middle = std::chrono::steady_clock::now();
    bare.drawFrame(window);
    auto end = std::chrono::steady_clock::now();
    through_display.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
    through_bare.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
  }
  double display_ms = median(through_display);
  double bare_ms = median(through_bare);
  state.counters["display_ms"] = display_ms;
  state.counters["bare_ms"] = bare_ms;
  state.counters["ratio"] = display_ms / bare_ms;
}
BENCHMARK(BM_FullFrameOverBareVertexArray)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_ClearAndDisplay(benchmark::State &state) {
  if (skipWithoutWindow(state))
    return;
  for (auto _ : state)
    tq::DisplayManager::getInstance().swapBuffers();
}
BENCHMARK(BM_ClearAndDisplay)->Unit(benchmark::kMillisecond);

} // namespace
