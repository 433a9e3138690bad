#pragma once
// What the display manager draws on: takes a frame's character cells one at a time, shows the
// finished frame, and knows its size in cells and how its cells map to pixels. The desktop
// window and the text terminal are the two kinds; the display manager picks one at start-up.
#include <vector>

#include "core/Vector.h"
#include "graphics/CharacterCell.h"

namespace tq {

class Screen {
public:
  virtual ~Screen() = default;

  // Prepares the screen for drawing; -1, with a log line, when it cannot be used.
  virtual int open() = 0;
  // Gives back what open took; a closed screen may be opened again.
  virtual void close() = 0;

  // Queues one cell of the frame being drawn; later cells cover earlier ones.
  virtual void drawCell(const CharacterCell &cell) = 0;
  // Shows the frame queued since the last call and starts an empty one. -1 when not open.
  virtual int present() = 0;
  // The cells queued for the next present, in call order.
  virtual const std::vector<CharacterCell> &getQueuedCells() const = 0;

  // The drawing area in character cells.
  virtual int getHorizontal() const = 0;
  virtual int getVertical() const = 0;
  // Conversions between cells and the screen's pixels (a terminal's cells keep the configured
  // window's pixel size, so that pixel positions mean the same on both).
  virtual Vector cellsToPixels(Vector cells) const = 0;
  virtual Vector pixelsToCells(Vector pixels) const = 0;
};

} // namespace tq
