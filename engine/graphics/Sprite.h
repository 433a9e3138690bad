#pragma once
// A loaded picture: a labelled sequence of equally sized frames with one colour, one transparent
// character and one slowdown. Owns its frames; owned by the resource manager, shared by animations.
#include <string>
#include <utility>
#include <vector>

#include "core/Color.h"
#include "core/Vector.h"
#include "graphics/Frame.h"

namespace tq {

class Sprite {
public:
  // A sprite that accepts up to max_frames frames. A negative count is reported and gives a sprite
  // that accepts none.
  explicit Sprite(int max_frames);

  // 0, or -1 when the sprite already holds its maximum number of frames (or memory ran out).
  int addFrame(Frame new_frame);
  // A copy of the frame, or the empty frame when the number is out of range.
  Frame getFrame(int frame_number) const;
  // Draws the frame centred on the world position in the sprite's colour.
  int draw(int frame_number, Vector position, char transparent) const;

  int getWidth() const { return width; }
  void setWidth(int new_width) { width = new_width; }
  int getHeight() const { return height; }
  void setHeight(int new_height) { height = new_height; }
  Color getColor() const { return color; }
  void setColor(Color new_color) { color = new_color; }
  int getSlowdown() const { return slowdown; }
  void setSlowdown(int new_slowdown) { slowdown = new_slowdown; }
  char getTransparency() const { return transparency; }
  void setTransparency(char new_transparency) { transparency = new_transparency; }
  int getFrameCount() const { return frame_count; }
  int getMaxFrameCount() const { return max_frame_count; }
  std::string getLabel() const { return label; }
  void setLabel(std::string new_label) { label = std::move(new_label); }

private:
  int width;
  int height;
  int max_frame_count;
  int frame_count;
  Color color;
  int slowdown;
  char transparency;
  // Grows with each frame added rather than up front, so that a frame count read from a file
  // costs memory only for the frames the file really holds.
  std::vector<Frame> frames;
  std::string label;
};

} // namespace tq
