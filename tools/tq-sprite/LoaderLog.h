#pragma once
// Catches what the engine writes while it loads sprites: the log manager writes bare lines into
// a scratch file of its own, and take() hands back the lines written since the last call.
#include <string>
#include <vector>

class LoaderLog {
public:
  // Starts the log manager with the given threshold; isOpen() tells whether that worked.
  explicit LoaderLog(int log_level);
  ~LoaderLog();
  LoaderLog(const LoaderLog &) = delete;
  LoaderLog &operator=(const LoaderLog &) = delete;

  bool isOpen() const { return is_open; }
  std::vector<std::string> take();

private:
  std::string path;
  bool is_open = false;
  long read_to = 0;
};
