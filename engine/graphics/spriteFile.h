#pragma once
// The reader of sprite files: line by line, one section at a time, one frame at a time.
// The functions share one running file line number so that messages can name the line concerned.
#include <deque>
#include <istream>
#include <string>

#include "graphics/Frame.h"

namespace tq {

// The 1-based number of the last file line the reading functions have accounted for.
int getLineNumber();
void setLineNumber(int line_number);
// Starts reading a new file: the line number goes back to 0, and errors name the file.
void beginFile(const std::string &filename);

// The next line without its line feed and one trailing carriage return; an empty string, with an
// error logged, when the line does not end in a line feed or is longer than MAX_LINE_LENGTH.
std::string getLine(std::istream &stream);
// The lines between "<tag>" and "</tag>"; empty, with an error logged, when the section is not
// there, holds an empty line or is never closed.
std::deque<std::string> readData(std::istream &stream, std::string tag);
// Takes every line that begins with the key out of the lines and returns the value of the last
// one: the text after the key and one separator character, read as an integer (-1: no line) or
// as it stands (empty: no line). A key with nothing after it has an empty value.
int matchLineInt(std::deque<std::string> &lines, std::string key);
std::string matchLineStr(std::deque<std::string> &lines, std::string key);
// Takes the next frame of height rows of width characters, ended by "end", out of the lines;
// the empty frame, with an error logged, when they do not hold one.
Frame readFrame(std::deque<std::string> &lines, int width, int height);

} // namespace tq
