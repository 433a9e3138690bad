#pragma once
// What a terminal shows, read back from the bytes written to it (a capture of a tmux pane, or a
// program's own output): a grid of characters with their foreground colours, and the grid that
// a frame's queued cells should give.
#include <string>
#include <vector>

#include "graphics/CellBatch.h"

namespace testing_support {

struct ShownCell {
  unsigned int codepoint = ' ';
  int red = -1;
  int green = -1;
  int blue = -1;

  bool isBlank() const { return codepoint == ' '; }
  // Blanks are equal whatever colour they were written in.
  bool operator==(const ShownCell &other) const {
    return codepoint == other.codepoint &&
           (isBlank() || (red == other.red && green == other.green && blue == other.blue));
  }
  bool operator!=(const ShownCell &other) const { return !(*this == other); }
};

class ShownScreen {
public:
  ShownScreen(int columns, int rows)
      : columns(columns), rows(rows), cells(static_cast<size_t>(columns * rows)) {}

  // Applies what a terminal would do with the bytes: printable characters (UTF-8), line ends,
  // cursor placement, clearing, and foreground colours in 24-bit, 256-colour and basic form.
  void write(const std::string &bytes);

  ShownCell &at(int column, int row) { return cells[static_cast<size_t>(row * columns + column)]; }
  const ShownCell &at(int column, int row) const {
    return cells[static_cast<size_t>(row * columns + column)];
  }
  int getColumns() const { return columns; }
  int getRows() const { return rows; }
  // The text of one row, for messages.
  std::string rowText(int row) const;
  // The first place where two screens differ, as a message; empty when they are the same.
  std::string firstDifference(const ShownScreen &other) const;

private:
  void controlSequence(const std::string &parameters, char final);
  void selectGraphics(const std::vector<int> &numbers);

  int columns;
  int rows;
  std::vector<ShownCell> cells;
  int cursor_column = 0;
  int cursor_row = 0;
  int red = -1;
  int green = -1;
  int blue = -1;
};

// The screen a frame's queued cells make when the view's cells are cell_width by cell_height
// pixels and its top-left cell shows at (left, top): the last cell queued for a place wins.
ShownScreen screenOfCells(const std::vector<tq::CharacterCell> &cells, int columns, int rows,
                          float cell_width, float cell_height, int left = 0, int top = 0);

} // namespace testing_support
