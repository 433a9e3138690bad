#pragma once
// Turns what the engine's sprite reader found in one file into messages for the sprite's author,
// each at the file line where the problem is, saying what was expected and what was found.
#include <string>
#include <vector>

#include "graphics/SpriteReader.h"

struct CheckMessage {
  // 1-based file line; 0 when no line applies (the file could not be opened).
  int line = 0;
  bool is_warning = false;
  std::string message;
  // Lines that show the problem, such as the offending line's text.
  std::vector<std::string> details;
};

// The messages for a file read into sprite_file, whose lines are file_lines (as readFileLines
// gives them). A file the reader could not complete always yields at least one error.
std::vector<CheckMessage> describeProblems(const tq::SpriteFile &sprite_file,
                                           const std::vector<tq::SpriteProblem> &problems,
                                           const std::vector<std::string> &file_lines);

// The lines of a file as the reader sees them: split at line feeds, one trailing carriage return
// dropped. A last line without a line feed is kept.
std::vector<std::string> readFileLines(const std::string &filename);
