/*
 * Animation holds a borrowed sprite, the current frame index and a slowdown counter, and draws and
 * advances them. Each setter changes its field only when the new value differs, then raises
 * modified; serialize clears it after writing keys. deserialize parses its text into match's
 * shared list, and readKeys then looks each key up in that list, so no other list may be parsed by
 * match between the two calls.
 */
#include "graphics/Animation.h"

#include <cstdlib>
#include <utility>

#include "core/LogManager.h"
#include "core/utility.h"
#include "graphics/ResourceManager.h"
#include "graphics/Sprite.h"

namespace tq {

Animation::Animation() : p_sprite(nullptr), index(0), slowdown_count(0), modified(true) {}

void Animation::setSprite(Sprite *p_new_sprite) {
  if (p_new_sprite)
    setName(p_new_sprite->getLabel());
  p_sprite = p_new_sprite;
  modified = true;
  setIndex(0);
}

void Animation::setName(std::string new_name) {
  if (new_name == name)
    return;
  name = std::move(new_name);
  modified = true;
}

void Animation::setIndex(int new_index) {
  if (new_index == index)
    return;
  index = new_index;
  modified = true;
}

void Animation::setSlowdownCount(int new_slowdown_count) {
  if (new_slowdown_count == slowdown_count)
    return;
  slowdown_count = new_slowdown_count;
  modified = true;
}

int Animation::draw(Vector position) {
  if (!p_sprite)
    return 0;
  int result = p_sprite->draw(index, position, p_sprite->getTransparency());
  if (slowdown_count == -1)
    return result;

  // The frame drawn is the one current before the advance, and a failed draw still advances.
  // Counted so that no count or index read from a text can overflow: a count at the largest int
  // is past any slowdown, an index at it past any frame count.
  if (slowdown_count < p_sprite->getSlowdown() - 1LL) {
    setSlowdownCount(slowdown_count + 1);
    return result;
  }
  setSlowdownCount(0);
  // Past the last frame the index wraps to 0, and an index already beyond the frame count also
  // goes back to 0.
  setIndex(index < p_sprite->getFrameCount() - 1 ? index + 1 : 0);
  return result;
}

Box Animation::getBox() const {
  if (!p_sprite)
    return Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f);
  float width = static_cast<float>(p_sprite->getWidth());
  float height = static_cast<float>(p_sprite->getHeight());
  return Box(Vector(width * -1.0f * 0.5f, height * -1.0f * 0.5f), width, height);
}

std::string Animation::serialize(std::string attr) {
  bool wanted =
      attr == "ALL" || (attr.empty() && modified) || attr.find("ANIMATION,") != std::string::npos;
  if (!wanted)
    return "";
  // Every entry ends with a comma, so this text can be joined to other key lists; match skips the
  // empty piece this leaves.
  std::string text = "sprite_name:" + name + "," + "sprite_index:" + toString(index) + "," +
                     "sprite_slowdown_count:" + toString(slowdown_count) + ",";
  modified = false;
  return text;
}

int Animation::deserialize(std::string str) {
  match(str, "");
  return readKeys();
}

int Animation::readKeys() {
  LogManager &log_manager = LogManager::getInstance();
  std::string value = match("", "sprite_name");
  if (!value.empty()) {
    log_manager.writeLog(20, "Animation::deserialize(): sprite_name is '%s'", value.c_str());
    Sprite *p_found = ResourceManager::getInstance().getSprite(value);
    if (p_found)
      setSprite(p_found);
    else
      log_manager.writeLog("Animation::Match(): Sprite '%s' not found", printable(value).c_str());
    // The name is set even when no sprite is found, so it is kept and written out again by
    // serialize.
    setName(value);
  }

  value = match("", "sprite_index");
  if (!value.empty()) {
    // atoi turns text that is not a number into 0, so a malformed index restarts from the first
    // frame.
    int new_index = atoi(value.c_str());
    log_manager.writeLog(20, "Animation::deserialize(): sprite_index is %d", new_index);
    setIndex(new_index);
  }

  value = match("", "sprite_slowdown_count");
  if (!value.empty()) {
    int new_slowdown_count = atoi(value.c_str());
    log_manager.writeLog(20, "Animation::deserialize(): sprite_slowdown_count is %d",
                         new_slowdown_count);
    setSlowdownCount(new_slowdown_count);
  }
  return 0;
}

} // namespace tq
