/*
 * Draws the view as coloured characters in a terminal. open reads the view's size in cells, the
 * cell size in pixels and the background from the configuration, checks the terminal and centres
 * the view. Each present maps the queued cells, given in pixels, onto the frame grid, writes only
 * the cells that differ from shown as cursor moves, colour sequences and UTF-8, then swaps the two
 * grids. The cursor place and current colour are remembered between writes to skip sequences, and
 * placeView forgets them after a resize.
 */
#include "graphics/TerminalScreen.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/Config.h"
#include "core/LogManager.h"
#include "graphics/DisplayManager.h"
#include "graphics/terminalInfo.h"

namespace tq {

namespace {

const Rgb WHITE_RGB{255, 255, 255};
// Positions that land a hair below a whole cell through float division still mean that cell.
const float CELL_ROUNDING = 1e-3f;

int cellIndex(float pixel, float cell_size) {
  // With cells 10 pixels wide, 29.9999 divides to 2.99999 and, lifted by 0.001, lands in cell 3.
  return static_cast<int>(std::floor(pixel / cell_size + CELL_ROUNDING));
}

// Control characters would move the cursor or change the terminal's state: they show as blanks.
unsigned int printable(unsigned int codepoint) {
  return codepoint < ' ' || codepoint == 127 ? ' ' : codepoint;
}

void appendUtf8(std::string &output, unsigned int codepoint) {
  // UTF-8 by code point range: 0xE9 becomes the two bytes 0xC3 0xA9.
  if (codepoint < 0x80) {
    output += static_cast<char>(codepoint);
  } else if (codepoint < 0x800) {
    output += static_cast<char>(0xC0 | (codepoint >> 6));
    output += static_cast<char>(0x80 | (codepoint & 0x3F));
  } else if (codepoint < 0x10000) {
    output += static_cast<char>(0xE0 | (codepoint >> 12));
    output += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    output += static_cast<char>(0x80 | (codepoint & 0x3F));
  } else {
    output += static_cast<char>(0xF0 | (codepoint >> 18));
    output += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
    output += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    output += static_cast<char>(0x80 | (codepoint & 0x3F));
  }
}

std::string cursorTo(int column, int row) {
  // The escape sequence counts rows and columns from 1, so cell (0, 0) gives ESC[1;1H.
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

std::string terminalName(const char *type) {
  return type && *type ? std::string("'") + type + "'" : std::string("(TERM is not set)");
}

} // namespace

bool TerminalScreen::Glyph::operator==(const Glyph &other) const {
  // A blank shows only the background, whatever colour it was drawn in.
  return codepoint == other.codepoint && (codepoint == ' ' || color == other.color);
}

TerminalScreen::TerminalScreen(std::string device_path) : path(std::move(device_path)) {}

int TerminalScreen::open() {
  const Config &config = Config::getInstance();
  columns = config.getWindowHorizontalChars();
  rows = config.getWindowVerticalChars();
  cell_width = charWidth();
  cell_height = charHeight();
  colorToRGB(static_cast<Color>(config.getWindowBackgroundColor()), background.red,
             background.green, background.blue);

  std::string problem;
  if (checkTerminal(problem) != 0) {
    refuse(problem);
    return -1;
  }
  // The session begins only after every check has passed.
  session.begin();
  LogManager::getInstance().writeLog(
      1, "DisplayManager::startUp(): drawing in a %d x %d terminal, the view at (%d, %d).",
      terminal_columns, terminal_rows, left, top);
  return 0;
}

int TerminalScreen::checkTerminal(std::string &problem) {
  const char *type = std::getenv("TERM");
  const TerminalInfo info = describeTerminal(type);
  if (!info.known) {
    problem = "the terminal type " + terminalName(type) + " is not in the terminal database";
    return -1;
  }
  if (!info.addressable) {
    problem = "the terminal " + terminalName(type) + " cannot place characters on the screen";
    return -1;
  }
  depth = colorDepth(std::getenv("COLORTERM"), info.colors);
  if (depth == ColorDepth::NONE) {
    problem = "the terminal " + terminalName(type) + " shows no colours";
    return -1;
  }
  if (session.openDevice(path, problem) != 0)
    return -1;
  if (!session.readSize(terminal_columns, terminal_rows)) {
    problem = "the terminal does not tell its size";
    return -1;
  }
  // A terminal smaller than the view is refused at start; only a later resize can make it smaller.
  if (terminal_columns < columns || terminal_rows < rows) {
    problem = "the terminal is " + std::to_string(terminal_columns) + " x " +
              std::to_string(terminal_rows) + " characters and the game needs " +
              std::to_string(columns) + " x " + std::to_string(rows) +
              "; make it larger and start again";
    return -1;
  }
  placeView();
  return 0;
}

void TerminalScreen::refuse(const std::string &problem) {
  // Ends the session, whose device checkTerminal may already have opened, then reports to both the
  // log and stderr.
  session.end();
  LogManager::getInstance().writeLog("DisplayManager::startUp(): Unable to use the terminal: %s.",
                                     problem.c_str());
  std::fprintf(stderr, "Tarquel cannot draw in this terminal: %s.\n", problem.c_str());
  std::fflush(stderr);
}

void TerminalScreen::close() {
  session.end();
  queued.clear();
}

// The view sits in the middle of a larger terminal, and everything around it is cleared to the
// background; the whole view is written again in the next frame.
void TerminalScreen::placeView() {
  // A terminal 100 columns wide around an 80-column view puts the view at column 10.
  left = terminal_columns > columns ? (terminal_columns - columns) / 2 : 0;
  top = terminal_rows > rows ? (terminal_rows - rows) / 2 : 0;
  const Glyph blank{' ', WHITE_RGB};
  const size_t size = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  // Both grids start blank, and the cursor and colour as unknown, so the next present clears the
  // screen and writes every non-blank cell.
  shown.assign(size, blank);
  frame.assign(size, blank);
  cursor_column = -1;
  cursor_row = -1;
  color_known = false;
}

int TerminalScreen::present() {
  if (!session.isOpen())
    return -1;
  std::string output;
  // A pending resize re-reads the size and places the view again before anything is composed.
  if (TerminalSession::takeResize() && session.readSize(terminal_columns, terminal_rows))
    placeView();
  if (!color_known) {
    // Sets the colours first so that the clear fills the screen with the background.
    output += colorSequence(depth, WHITE_RGB, background) + "\x1b[2J";
    current_color = WHITE_RGB;
    color_known = true;
  }
  composeFrame();
  writeChanges(output);
  // The written frame becomes shown; the old grid is refilled by the next composeFrame.
  frame.swap(shown);
  if (output.empty())
    return 0;
  return session.write(output);
}

void TerminalScreen::composeFrame() {
  // Each frame starts blank; a later cell in the same place replaces an earlier one, and cells
  // outside the view are dropped.
  std::fill(frame.begin(), frame.end(), Glyph{' ', WHITE_RGB});
  for (const CharacterCell &cell : queued) {
    const int column = cellIndex(cell.pixel.x, cell_width);
    const int row = cellIndex(cell.pixel.y, cell_height);
    if (column < 0 || column >= columns || row < 0 || row >= rows)
      continue;
    frame[static_cast<size_t>(row * columns + column)] =
        Glyph{printable(cell.codepoint), Rgb{cell.color.r, cell.color.g, cell.color.b}};
  }
  queued.clear();
}

void TerminalScreen::writeChanges(std::string &output) {
  for (int row = 0; row < rows; row++) {
    for (int column = 0; column < columns; column++) {
      const size_t index = static_cast<size_t>(row * columns + column);
      // Equal glyphs, and blanks in any colour, cost no output.
      if (frame[index] == shown[index])
        continue;
      // A terminal shrunk below the view shows what fits.
      if (left + column >= terminal_columns || top + row >= terminal_rows) {
        // Copied back so that after the swap shown still matches what the terminal holds.
        frame[index] = shown[index];
        continue;
      }
      writeGlyph(output, column, row, frame[index]);
    }
  }
}

void TerminalScreen::writeGlyph(std::string &output, int column, int row, const Glyph &glyph) {
  // Consecutive cells on a row need no cursor move.
  if (column != cursor_column || row != cursor_row)
    output += cursorTo(left + column, top + row);
  // A blank shows only the background, so it keeps the current foreground.
  if (glyph.codepoint != ' ' && glyph.color != current_color) {
    output += colorSequence(depth, glyph.color, background);
    current_color = glyph.color;
  }
  appendUtf8(output, glyph.codepoint);
  // At the last column the cursor waits to wrap, so its place is asked for again.
  cursor_column = left + column + 1 < terminal_columns ? column + 1 : -1;
  cursor_row = row;
}

Vector TerminalScreen::cellsToPixels(Vector cells_position) const {
  // Multiplies cell positions by the cell size taken at open; pixelsToCells divides back.
  return Vector(cells_position.getX() * cell_width, cells_position.getY() * cell_height);
}

Vector TerminalScreen::pixelsToCells(Vector pixels) const {
  return Vector(pixels.getX() / cell_width, pixels.getY() / cell_height);
}

} // namespace tq
