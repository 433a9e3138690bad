// tq-sprite: checks sprite files with the engine's own reader and shows them in a terminal.
//   tq-sprite check FILE...   every problem with its file line; exit status 1 if any file fails
//   tq-sprite show FILE       the sprite's size, frames, slowdown and colour, frames in colour
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "graphics/Sprite.h"
#include "graphics/SpriteReader.h"
#include "spriteProblems.h"
#include "spriteShow.h"

namespace {

int usage() {
  std::cerr << "usage: tq-sprite check FILE...\n"
               "       tq-sprite show FILE\n";
  return 2;
}

void printMessage(const std::string &filename, const CheckMessage &message) {
  std::cout << filename;
  if (message.line > 0)
    std::cout << ":" << message.line;
  std::cout << ": " << (message.is_warning ? "warning: " : "error: ") << message.message << "\n";
  for (const std::string &detail : message.details)
    std::cout << "    " << detail << "\n";
}

// A file read whole, with what the author is to be told about it.
struct Checked {
  tq::SpriteFile sprite_file;
  std::vector<CheckMessage> messages;
  bool passed = false;
};

Checked readSprite(const std::string &filename) {
  Checked checked;
  std::ifstream file(filename);
  std::error_code error;
  // A folder opens like a file here but cannot be read as one.
  if (!file.is_open() || std::filesystem::is_directory(filename, error)) {
    checked.messages.push_back({0, false, "Cannot open file '" + filename + "'.", {}});
    return checked;
  }
  tq::SpriteReader reader(file, filename);
  checked.sprite_file = reader.read();
  checked.messages =
      describeProblems(checked.sprite_file, reader.getProblems(), readFileLines(filename));
  checked.passed = checked.sprite_file.complete;
  for (const CheckMessage &message : checked.messages)
    checked.passed = checked.passed && message.is_warning;
  return checked;
}

// The sprite as the engine would store it from the file.
tq::Sprite toSprite(const tq::SpriteFile &sprite_file) {
  const tq::SpriteHeader &header = sprite_file.header;
  tq::Sprite sprite(header.frames);
  sprite.setWidth(header.width);
  sprite.setHeight(header.height);
  sprite.setSlowdown(header.slowdown);
  sprite.setTransparency(header.transparency);
  sprite.setColor(sprite_file.color);
  for (const tq::Frame &frame : sprite_file.frames)
    sprite.addFrame(frame);
  return sprite;
}

bool checkFile(const std::string &filename) {
  const Checked checked = readSprite(filename);
  for (const CheckMessage &message : checked.messages)
    printMessage(filename, message);
  if (checked.passed)
    std::cout << filename << ": ok, " << describeSprite(toSprite(checked.sprite_file)) << "\n";
  return checked.passed;
}

int check(const std::vector<std::string> &filenames) {
  bool all_passed = true;
  for (const std::string &filename : filenames)
    all_passed = checkFile(filename) && all_passed;
  return all_passed ? 0 : 1;
}

int show(const std::string &filename) {
  const Checked checked = readSprite(filename);
  if (!checked.passed) {
    for (const CheckMessage &message : checked.messages)
      printMessage(filename, message);
    return 1;
  }
  // NO_COLOR, when set, asks programs not to colour their output.
  bool use_colour = std::getenv("NO_COLOR") == nullptr;
  showSprite(toSprite(checked.sprite_file), filename, use_colour, std::cout);
  return 0;
}

} // namespace

int main(int argc, char *argv[]) {
  if (argc >= 3 && std::strcmp(argv[1], "check") == 0)
    return check(std::vector<std::string>(argv + 2, argv + argc));
  if (argc == 3 && std::strcmp(argv[1], "show") == 0)
    return show(argv[2]);
  return usage();
}
