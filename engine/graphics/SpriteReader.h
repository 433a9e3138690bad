#pragma once
// Reads sprite files: line by line, one section at a time, one frame at a time. Each reader
// keeps its own running file line number and collects what it finds wrong as problems, in the
// order found, instead of writing them anywhere.
#include <deque>
#include <istream>
#include <string>
#include <vector>

#include "core/Color.h"
#include "graphics/Frame.h"
#include "graphics/SpriteProblem.h"

namespace tq {

// What a sprite file's HEADER says about its sprite.
struct SpriteHeader {
  int frames = -1;
  int width = -1;
  int height = -1;
  // The colour's name as written; "default" when the file gives none.
  std::string color;
  char transparency = 0;
  int slowdown = 0;
};

// A whole file's reading: complete is true when every section and frame was read without error.
struct SpriteFile {
  bool complete = false;
  SpriteHeader header;
  Color color = WHITE;
  std::vector<Frame> frames;
};

class SpriteReader {
public:
  // file_name is only used to name the file in problems.
  explicit SpriteReader(std::istream &stream, std::string file_name = "");

  // Reads HEADER, BODY and FOOTER, stopping at the first error.
  SpriteFile read();

  // The next line without its line feed and one trailing carriage return; an empty string and a
  // problem when the line does not end in a line feed or is longer than MAX_LINE_LENGTH.
  std::string getLine();
  // The lines between "<tag>" and "</tag>"; empty, with a problem, when the section is not
  // there, holds an empty line or is never closed.
  std::deque<std::string> readData(const std::string &tag);
  // Takes every line that begins with the key out of the lines and returns the value of the last
  // one: the text after the key and one separator character, read as an integer (-1: no line) or
  // as it stands (empty: no line). A key with nothing after it has an empty value.
  int matchLineInt(std::deque<std::string> &lines, const std::string &key);
  std::string matchLineStr(std::deque<std::string> &lines, const std::string &key);
  // Takes the next frame of height rows of width characters, ended by "end", out of the lines;
  // the empty frame, with a problem, when they do not hold one.
  Frame readFrame(std::deque<std::string> &lines, int width, int height);

  // The 1-based number of the last file line the reader has accounted for.
  int getLineNumber() const;
  void setLineNumber(int line_number);
  const std::vector<SpriteProblem> &getProblems() const;

private:
  int readHeader(SpriteHeader &header);
  int readRequiredKey(std::deque<std::string> &lines, const char *key, int &value);
  void readOptionalKeys(std::deque<std::string> &lines, SpriteHeader &header);
  void reportUnused(const std::deque<std::string> &lines, const char *section);
  int readBody(SpriteFile &file);
  int readColor(const std::string &name, Color &color);
  int readFrames(std::deque<std::string> &lines, SpriteFile &file);
  int checkNoExtraBody(const std::deque<std::string> &lines);
  int readFooter();

  // The file line of the last line of the current section that reads text; 0 if none.
  int sectionLineOf(const std::string &text) const;
  int lastKeyLine(const std::deque<std::string> &lines, const char *key) const;
  SpriteProblem &add(SpriteProblemKind kind, int line);
  Frame noFrameData(int rows_read);

  std::istream &stream;
  std::string file_name;
  int line_number = 0;
  // Lines taken from the stream so far, for problems found before line_number counts a line.
  int lines_read = 0;
  // The section being read, as it stood in the file, and the file line of its first line.
  std::deque<std::string> section;
  int section_start = 0;
  int current_frame = 0;
  int frames_line = 0;
  int color_line = 0;
  std::vector<SpriteProblem> problems;
};

} // namespace tq
