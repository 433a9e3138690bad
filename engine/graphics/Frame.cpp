#include "graphics/Frame.h"

#include <utility>

#include "graphics/DisplayManager.h"

namespace tq {

Frame::Frame() : width(0), height(0) {}

Frame::Frame(int width, int height, std::string frame_str)
    : width(width), height(height), frame_str(std::move(frame_str)) {}

int Frame::draw(Vector position, Color color, char transparent) const {
  if (frame_str.empty())
    return 0;

  // Centre the frame on the position: an odd width puts the middle column on it, an even width
  // straddles it by half a cell.
  float x0 = position.getX() - (width - 1) * 0.5f;
  float y0 = position.getY() - (height - 1) * 0.5f;
  DisplayManager &display = DisplayManager::getInstance();
  for (int r = 0; r < height; r++) {
    for (int c = 0; c < width; c++) {
      std::string::size_type i = static_cast<std::string::size_type>(r) * width + c;
      if (i >= frame_str.size())
        return 0;
      char ch = frame_str[i];
      if (transparent != 0 && ch == transparent)
        continue;
      if (display.drawCh(Vector(x0 + c, y0 + r), ch, color) != 0)
        return -1;
    }
  }
  return 0;
}

} // namespace tq
