#pragma once
// Helpers for tests that draw into the real window: the engine started with its log in a
// scratch folder, screenshots, and pixel counts over areas of a screenshot.
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include "LoggedTest.h"
#include "TestSupport.h"
#include "core/Config.h"
#include "core/LogManager.h"
#include "graphics/DisplayManager.h"

namespace testing_support {

// The configuration entry that points the display at the font in the source tree.
inline std::string fontEntry() {
  return std::string("font_file:") + TQ_SOURCE_DIR + "/tq-font.ttf,";
}

// The window's back buffer: what has been drawn since the last swap.
inline sf::Image screenshot(sf::RenderWindow &window) {
  sf::Texture texture;
  texture.create(window.getSize().x, window.getSize().y);
  texture.update(window);
  return texture.copyToImage();
}

// An area of pixels, right and bottom edges excluded.
struct PixelArea {
  int left;
  int top;
  int right;
  int bottom;
};

// The area of a view cell with the default 12.8 x 32 pixel cells, shrunk by a margin on each side.
inline PixelArea cellArea(float x, float y, int margin = 0) {
  int left = static_cast<int>(x * 12.8f);
  int top = static_cast<int>(y * 32.0f);
  return {left + margin, top + margin, static_cast<int>((x + 1) * 12.8f) - margin,
          top + 32 - margin};
}

inline int countPixels(const sf::Image &image, PixelArea area,
                       const std::function<bool(sf::Color)> &wanted) {
  int count = 0;
  for (int y = area.top; y < area.bottom; y++)
    for (int x = area.left; x < area.right; x++)
      if (wanted(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y))))
        count++;
  return count;
}

inline int countPixels(const sf::Image &image, PixelArea area, sf::Color color) {
  return countPixels(image, area, [color](sf::Color pixel) { return pixel == color; });
}

// A strong red as glyph edges blend it with the background.
inline bool isReddish(sf::Color pixel) {
  return pixel.r > 160 && pixel.g < 80 && pixel.b < 80;
}

// The smallest area holding every pixel the test accepts; right/bottom excluded, empty if none.
inline PixelArea boundsOf(const sf::Image &image, const std::function<bool(sf::Color)> &wanted) {
  PixelArea bounds{1 << 30, 1 << 30, -1, -1};
  for (unsigned y = 0; y < image.getSize().y; y++)
    for (unsigned x = 0; x < image.getSize().x; x++)
      if (wanted(image.getPixel(x, y))) {
        bounds.left = std::min(bounds.left, static_cast<int>(x));
        bounds.top = std::min(bounds.top, static_cast<int>(y));
        bounds.right = std::max(bounds.right, static_cast<int>(x) + 1);
        bounds.bottom = std::max(bounds.bottom, static_cast<int>(y) + 1);
      }
  return bounds;
}

// Starts the log (bare lines, flushed, into a scratch file) and the display in a real window.
class WindowTest : public testing_support::LoggedTest {
protected:
  void SetUp() override {
    tq::Config::getInstance().loadConfig(fontEntry() + extraConfig());
    tq::LogManager &log_manager = tq::LogManager::getInstance();
    log_manager.setLogTimeString(false);
    log_manager.setLogStepCount(false);
    log_manager.setFlush(true);
    ASSERT_EQ(log_manager.startUp(), 0);
    ASSERT_EQ(tq::DisplayManager::getInstance().startUp(), 0);
    ASSERT_NE(window(), nullptr);
    window()->clear();
  }

  void TearDown() override {
    tq::DisplayManager::getInstance().shutDown();
    tq::LogManager::getInstance().shutDown();
  }

  // Configuration entries a suite adds to the font's.
  virtual std::string extraConfig() const { return ""; }

  sf::RenderWindow *window() const { return tq::DisplayManager::getInstance().getWindow(); }
  sf::Image shot() const { return screenshot(*window()); }
};

} // namespace testing_support
