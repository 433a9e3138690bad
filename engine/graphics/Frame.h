#pragma once
// One picture of a sprite: a rectangle of characters kept row by row, top row first.
// A plain value; drawing borrows the display manager.
#include <string>

#include "core/Color.h"
#include "core/Vector.h"

namespace tq {

class Frame {
public:
  // The empty frame: no rows, no characters. What lookups and the file reader give when they have
  // no frame.
  Frame();
  Frame(int width, int height, std::string frame_str);

  int getWidth() const { return width; }
  int getHeight() const { return height; }
  std::string getString() const { return frame_str; }

  // Draws the frame centred on the world position, leaving out the transparent character (0: none).
  // Stops at the first character the display refuses and returns -1; an empty frame draws nothing.
  int draw(Vector position, Color color, char transparent) const;

private:
  int width;
  int height;
  std::string frame_str;
};

} // namespace tq
