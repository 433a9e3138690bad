#pragma once
// The text terminal the game was started in as a screen: the configured number of cells, centred
// in a larger terminal, each frame written as escape sequences for only the cells that changed
// since the last. Owns the terminal session and what the terminal shows now.
#include <string>
#include <vector>

#include "graphics/Screen.h"
#include "graphics/TerminalSession.h"
#include "graphics/terminalColor.h"

namespace tq {

class TerminalScreen : public Screen {
public:
  // Draws on the terminal device at path: the controlling terminal unless a test names one.
  explicit TerminalScreen(std::string path = "/dev/tty");

  // Refuses a terminal that cannot place characters, shows no colour or is smaller than the
  // configured cells, saying so on standard error and in the log; otherwise takes it over.
  int open() override;
  void close() override;

  void drawCell(const CharacterCell &cell) override { queued.push_back(cell); }
  int present() override;
  const std::vector<CharacterCell> &getQueuedCells() const override { return queued; }

  int getHorizontal() const override { return columns; }
  int getVertical() const override { return rows; }
  Vector cellsToPixels(Vector cells) const override;
  Vector pixelsToCells(Vector pixels) const override;

  // The device input is read from (-1 while closed), and the terminal cell of the view's
  // top-left corner, counted from 0.
  int getInputDescriptor() const { return session.getDescriptor(); }
  int getLeft() const { return left; }
  int getTop() const { return top; }
  ColorDepth getColorDepth() const { return depth; }
  // Bytes written to the terminal since it was opened.
  long long getBytesWritten() const { return session.getBytesWritten(); }

private:
  struct Glyph {
    unsigned int codepoint;
    Rgb color;
    bool operator==(const Glyph &other) const;
    bool operator!=(const Glyph &other) const { return !(*this == other); }
  };

  int checkTerminal(std::string &problem);
  void refuse(const std::string &problem);
  void placeView();
  void composeFrame();
  void writeChanges(std::string &output);
  void writeGlyph(std::string &output, int column, int row, const Glyph &glyph);

  std::string path;
  TerminalSession session;
  ColorDepth depth = ColorDepth::NONE;
  int columns = 0;
  int rows = 0;
  int terminal_columns = 0;
  int terminal_rows = 0;
  int left = 0;
  int top = 0;
  float cell_width = 1;
  float cell_height = 1;
  Rgb background{0, 0, 0};
  std::vector<CharacterCell> queued;
  std::vector<Glyph> frame;
  std::vector<Glyph> shown;
  // Where the cursor and the colour stand after the last write; -1 when unknown.
  int cursor_column = -1;
  int cursor_row = -1;
  Rgb current_color{0, 0, 0};
  bool color_known = false;
};

} // namespace tq
