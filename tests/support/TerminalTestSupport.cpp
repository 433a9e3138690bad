/*
 * Reads back what a terminal would show, either from the bytes written to it or from a frame's
 * queued cells, as a grid of characters with foreground colours that tests compare cell by cell.
 * write walks the bytes and hands each escape sequence to controlSequence. That method moves the
 * cursor, clears the grid or passes colour codes to selectGraphics, and the colour it keeps goes
 * to every character written after. firstDifference and rowText turn a mismatch into a message.
 */
#include "TerminalTestSupport.h"

#include <cmath>

namespace testing_support {

namespace {

// Foreground colours of codes 30 to 37, indexed by the code minus 30.
const int BASIC[8][3] = {{0, 0, 0},   {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                         {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
const int CUBE_LEVELS[6] = {0, 95, 135, 175, 215, 255};

// Splits at ';' or ':', with an empty field giving 0 and other characters skipped: "38;2;10;20;30"
// gives {38, 2, 10, 20, 30} and "" gives {0}, so numbers[0] always exists.
std::vector<int> numbersOf(const std::string &parameters) {
  std::vector<int> numbers(1, 0);
  for (char c : parameters) {
    if (c == ';' || c == ':')
      numbers.push_back(0);
    else if (c >= '0' && c <= '9')
      numbers.back() = numbers.back() * 10 + (c - '0');
  }
  return numbers;
}

// UTF-8 in one, two or three bytes by range: 0xE9 gives 0xC3 0xA9.
void encode(std::string &text, unsigned int codepoint) {
  if (codepoint < 0x80) {
    text += static_cast<char>(codepoint);
  } else if (codepoint < 0x800) {
    text += static_cast<char>(0xC0 | (codepoint >> 6));
    text += static_cast<char>(0x80 | (codepoint & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (codepoint >> 12));
    text += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codepoint & 0x3F));
  }
}

} // namespace

void ShownScreen::write(const std::string &bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // A CSI sequence ends at its first byte from 0x40 to 0x7E, which is the command; the bytes
    // between are its parameters.
    if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      size_t end = i + 2;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7e))
        end++;
      // An unfinished sequence ends the write, dropping everything from its start.
      if (end >= bytes.size())
        return;
      controlSequence(bytes.substr(i + 2, end - i - 2), bytes[end]);
      i = end + 1;
      continue;
    }
    // Any other escape is skipped as two bytes.
    if (c == 0x1b) {
      i += 2;
      continue;
    }
    if (c == '\n') {
      cursor_row++;
      cursor_column = 0;
      i++;
      continue;
    }
    if (c == '\r') {
      cursor_column = 0;
      i++;
      continue;
    }
    unsigned int codepoint = c;
    size_t length = 1;
    // The lead byte gives the length and its payload bits; each continuation byte adds six bits,
    // stopping at the end of the bytes.
    if (c >= 0xF0) {
      codepoint = c & 0x07;
      length = 4;
    } else if (c >= 0xE0) {
      codepoint = c & 0x0F;
      length = 3;
    } else if (c >= 0xC0) {
      codepoint = c & 0x1F;
      length = 2;
    }
    for (size_t k = 1; k < length && i + k < bytes.size(); k++)
      codepoint = (codepoint << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    i += length;
    if (codepoint < ' ')
      continue;
    // Characters beyond the grid are dropped but still move the cursor.
    if (cursor_column < columns && cursor_row < rows)
      at(cursor_column, cursor_row) = ShownCell{codepoint, red, green, blue};
    cursor_column++;
  }
}

void ShownScreen::controlSequence(const std::string &parameters, char final) {
  if (!parameters.empty() && (parameters[0] == '?' || parameters[0] == '>' ||
                              parameters[0] == '<'))
    return;
  const std::vector<int> numbers = numbersOf(parameters);
  if (final == 'H') {
    // Rows and columns are 1-based, with 0 or a missing value taken as 1: "5;10" gives row 4,
    // column 9 counted from 0.
    cursor_row = (numbers[0] > 0 ? numbers[0] : 1) - 1;
    cursor_column = (numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : 1) - 1;
  } else if (final == 'J' && numbers[0] == 2) {
    for (ShownCell &cell : cells)
      cell = ShownCell{};
  } else if (final == 'm') {
    selectGraphics(numbers);
  }
}

void ShownScreen::selectGraphics(const std::vector<int> &numbers) {
  for (size_t i = 0; i < numbers.size(); i++) {
    const int n = numbers[i];
    if (n == 0 || n == 39) {
      red = green = blue = -1;
    } else if (n >= 30 && n <= 37) {
      red = BASIC[n - 30][0], green = BASIC[n - 30][1], blue = BASIC[n - 30][2];
    } else if ((n == 38 || n == 48) && i + 1 < numbers.size() && numbers[i + 1] == 2 &&
               i + 4 < numbers.size()) {
      // Background colours are read past, so their numbers are not taken for further codes.
      if (n == 38)
        red = numbers[i + 2], green = numbers[i + 3], blue = numbers[i + 4];
      i += 4;
    } else if ((n == 38 || n == 48) && i + 2 < numbers.size() && numbers[i + 1] == 5) {
      const int index = numbers[i + 2];
      // Indices 232 to 255 are a grey ramp, 232 giving 8 and 255 giving 238. Index 196 is 180 past
      // 16, so cube levels 5, 0, 0, which is (255, 0, 0). Indices below 16 leave the colour as it
      // was.
      if (n == 38 && index >= 232) {
        red = green = blue = 8 + 10 * (index - 232);
      } else if (n == 38 && index >= 16) {
        red = CUBE_LEVELS[(index - 16) / 36];
        green = CUBE_LEVELS[((index - 16) / 6) % 6];
        blue = CUBE_LEVELS[(index - 16) % 6];
      }
      i += 2;
    }
  }
}

std::string ShownScreen::rowText(int row) const {
  std::string text;
  for (int column = 0; column < columns; column++)
    encode(text, at(column, row).codepoint);
  return text;
}

std::string ShownScreen::firstDifference(const ShownScreen &other) const {
  // Compares only the rows and columns both screens have, so screens of different sizes can come
  // out equal.
  for (int row = 0; row < rows && row < other.rows; row++)
    for (int column = 0; column < columns && column < other.columns; column++) {
      const ShownCell &mine = at(column, row);
      const ShownCell &theirs = other.at(column, row);
      if (mine != theirs)
        return "at column " + std::to_string(column) + ", row " + std::to_string(row) + ": '" +
               std::string(1, static_cast<char>(mine.codepoint)) + "' (" +
               std::to_string(mine.red) + "," + std::to_string(mine.green) + "," +
               std::to_string(mine.blue) + ") against '" +
               std::string(1, static_cast<char>(theirs.codepoint)) + "' (" +
               std::to_string(theirs.red) + "," + std::to_string(theirs.green) + "," +
               std::to_string(theirs.blue) + ")\n  row: " + rowText(row) +
               "\n  row: " + other.rowText(row);
    }
  return "";
}

ShownScreen screenOfCells(const std::vector<tq::CharacterCell> &cells, int columns, int rows,
                          float cell_width, float cell_height, int left, int top) {
  ShownScreen screen(left + columns, top + rows);
  for (const tq::CharacterCell &cell : cells) {
    // Adding 1e-3 keeps a pixel position that is a whole multiple of the cell size in its own
    // column when the float division lands just below the whole number.
    const int column = static_cast<int>(std::floor(cell.pixel.x / cell_width + 1e-3f));
    const int row = static_cast<int>(std::floor(cell.pixel.y / cell_height + 1e-3f));
    // Cells outside the view are dropped; (left, top) only shifts where the rest land.
    if (column < 0 || column >= columns || row < 0 || row >= rows)
      continue;
    // Control codepoints show as blanks.
    screen.at(left + column, top + row) =
        ShownCell{cell.codepoint < ' ' ? ' ' : cell.codepoint, cell.color.r, cell.color.g,
                  cell.color.b};
  }
  return screen;
}

} // namespace testing_support
