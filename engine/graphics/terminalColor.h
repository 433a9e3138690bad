#pragma once
// Colours as a terminal takes them: how many it shows, the nearest of its palette to a colour,
// and the escape sequences that select a foreground and a background.
#include <string>

namespace tq {

enum class ColorDepth { NONE, BASIC, PALETTE, TRUECOLOR };

struct Rgb {
  unsigned char red;
  unsigned char green;
  unsigned char blue;
};

bool operator==(const Rgb &a, const Rgb &b);
bool operator!=(const Rgb &a, const Rgb &b);

// The depth a terminal offers: 24-bit when COLORTERM is "truecolor" or "24bit", else 256 or the
// 8 basic colours by the number of colours terminfo gives (below 8: none).
ColorDepth colorDepth(const char *colorterm, int terminfo_colors);

// The nearest entry of the 256-colour palette among its colour cube and grey ramp (16 to 255:
// the first 16 are set by the user's theme, so they are never chosen).
int nearestPaletteIndex(Rgb color);
// The nearest of the 8 basic colours (0 black to 7 white, in the terminal's order).
int nearestBasicIndex(Rgb color);
// The channels of a palette entry from 16 to 255.
Rgb paletteColor(int index);

// The SGR sequence that selects a foreground and background at a depth (empty at NONE).
std::string colorSequence(ColorDepth depth, Rgb foreground, Rgb background);

} // namespace tq
