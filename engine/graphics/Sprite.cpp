/*
 * Keeps a sprite's frames up to a fixed maximum, hands out copies by number and draws one through
 * Frame::draw in the sprite's colour.
 */
#include "graphics/Sprite.h"

#include <new>
#include <utility>

#include "core/LogManager.h"

namespace tq {

Sprite::Sprite(int max_frames)
    : width(0), height(0), max_frame_count(max_frames), frame_count(0), color(WHITE), slowdown(1),
      transparency(0), label("[Undefined]") {
  // A negative maximum becomes 0, so addFrame refuses every frame.
  if (max_frames < 0) {
    LogManager::getInstance().writeLog("Sprite::Sprite(): Error! Unable to allocate %d frames.",
                                       max_frames);
    max_frame_count = 0;
  }
}

int Sprite::addFrame(Frame new_frame) {
  if (frame_count == max_frame_count)
    return -1;
  try {
    frames.push_back(std::move(new_frame));
  } catch (const std::bad_alloc &) {
    return -1;
  }
  frame_count++;
  return 0;
}

Frame Sprite::getFrame(int frame_number) const {
  // Out-of-range numbers, negative ones included, give a default Frame instead of reading past the
  // vector.
  if (frame_number < 0 || frame_number >= frame_count)
    return Frame();
  return frames[static_cast<std::vector<Frame>::size_type>(frame_number)];
}

int Sprite::draw(int frame_number, Vector position, char transparent) const {
  return getFrame(frame_number).draw(position, color, transparent);
}

} // namespace tq
