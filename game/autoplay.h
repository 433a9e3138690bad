#pragma once
// Dungeon's command line and the autoplayed game: `dungeon --autoplay [--seed N] [--fast]`
// plays one game with the autoplayer at the keys and prints how it went.
#include <string>

struct PlayOptions {
  bool autoplay = false;
  // Headless, with no pause between steps.
  bool fast = false;
  bool seeded = false;
  unsigned seed = 0;
  std::string record_file;
};

// Reads the arguments after the program's name. False, with `error` saying why, for an argument
// it does not know or a value that is missing or not a number.
bool parsePlayOptions(int argc, char **argv, PlayOptions &options, std::string &error);

// Plays one game with the autoplayer and prints its summary line: 0 when won, 1 when lost, 2 when
// the engine could not start or the game did not end.
int runAutoplay(const PlayOptions &options);
