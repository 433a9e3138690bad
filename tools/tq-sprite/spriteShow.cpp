/*
 * Prints a sprite for a terminal. describeSprite builds a one-line summary from the sprite's
 * getters. showSprite prints the file name and that summary, then each frame numbered from 1. Each
 * frame's rows are cut out of its string, with the transparent character turned into blanks, and
 * are wrapped in a bold ANSI colour code when colour is on.
 */
#include "spriteShow.h"

#include "core/Color.h"
#include "graphics/Frame.h"
#include "graphics/Sprite.h"

namespace {

const char *const RESET = "\033[0m";

// Bold, as the engine's font draws its glyphs; the colours keep the engine's order.
std::string ansiColour(tq::Color color) {
  // The colour's value is added to 30, the ANSI black foreground. Values outside BLACK..WHITE get
  // 39, the terminal's default foreground.
  int code = color >= tq::BLACK && color <= tq::WHITE ? 30 + color : 39;
  return "\033[1;" + std::to_string(code) + "m";
}

std::string colourName(tq::Color color) {
  std::string name = tq::colorName(color);
  // A colour without a name is shown by its number.
  return name.empty() ? std::to_string(color) : name;
}

std::string transparencyText(char transparency) {
  // A transparency of 0 means no character is transparent.
  return transparency ? std::string("'") + transparency + "'" : "none";
}

void showFrame(const tq::Frame &frame, char transparency, const std::string &colour,
               std::ostream &out) {
  std::string text = frame.getString();
  for (int row = 0; row < frame.getHeight(); row++) {
    // The frame's string holds its rows back to back, width characters each. With width 3, row 2
    // starts at offset 6.
    std::string line = text.substr(static_cast<size_t>(row * frame.getWidth()),
                                   static_cast<size_t>(frame.getWidth()));
    for (char &c : line)
      if (transparency && c == transparency)
        c = ' ';
    // The reset code is written only after a colour code, so plain output carries no escapes.
    out << colour << line << (colour.empty() ? "" : RESET) << "\n";
  }
}

} // namespace

std::string describeSprite(const tq::Sprite &sprite) {
  int frames = sprite.getFrameCount();
  return std::to_string(frames) + (frames == 1 ? " frame" : " frames") + " of " +
         std::to_string(sprite.getWidth()) + " x " + std::to_string(sprite.getHeight()) +
         ", slowdown " + std::to_string(sprite.getSlowdown()) + ", colour " +
         colourName(sprite.getColor()) + ", transparency " +
         transparencyText(sprite.getTransparency());
}

void showSprite(const tq::Sprite &sprite, const std::string &filename, bool use_colour,
                std::ostream &out) {
  out << filename << ": " << describeSprite(sprite) << "\n";
  std::string colour = use_colour ? ansiColour(sprite.getColor()) : "";
  for (int i = 0; i < sprite.getFrameCount(); i++) {
    out << "frame " << i + 1 << "\n";
    showFrame(sprite.getFrame(i), sprite.getTransparency(), colour, out);
  }
}
