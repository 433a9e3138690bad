#pragma once
// Turns what the engine's sprite loader wrote while reading one file into problems, each with the
// file line it concerns, so that a sprite's author can go straight to the line.
#include <string>
#include <vector>

struct SpriteProblem {
  // 1-based file line; 0 when no line applies (the file could not be opened).
  int line = 0;
  bool is_warning = false;
  std::string message;
  // Lines that show the problem, such as the offending line's text.
  std::vector<std::string> details;
};

// The problems in the loader's log lines for one file whose lines are file_lines (without their
// line endings). loaded tells whether the loader stored the sprite: a failed load always yields
// at least one error.
std::vector<SpriteProblem> findProblems(const std::vector<std::string> &log_lines,
                                        const std::vector<std::string> &file_lines, bool loaded);

// The lines of a file as the loader reads them: split at line feeds, one trailing carriage return
// dropped. A last line without a line feed is kept.
std::vector<std::string> readFileLines(const std::string &filename);
