#pragma once
// Prints a sprite to a terminal: a line with its size, frame count, slowdown, colour and
// transparent character, then each frame in the sprite's colour.
#include <ostream>
#include <string>

namespace tq {
class Sprite;
}

// "4 frames of 3 x 3, slowdown 3, colour green, transparency '#'".
std::string describeSprite(const tq::Sprite &sprite);

// With use_colour false the frames are printed without ANSI escapes. Transparent characters are
// printed as blanks, as the game shows them.
void showSprite(const tq::Sprite &sprite, const std::string &filename, bool use_colour,
                std::ostream &out);
