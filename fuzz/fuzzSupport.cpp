#include "fuzzSupport.h"

#include <cstdlib>
#include <map>
#include <sys/mman.h>
#include <unistd.h>

#include "core/LogManager.h"
#include "graphics/ResourceManager.h"
#include "world/WorldManager.h"

namespace fuzz_support {

namespace {

const char *const SPRITE =
    "<HEADER>\nframes 2\nwidth 3\nheight 1\ncolor green\ntransparency #\nslowdown 2\n</HEADER>\n"
    "<BODY>\n#o#\nend\n#O#\nend\n</BODY>\n<FOOTER>\nversion 1\n</FOOTER>\n";

} // namespace

void startEngine() {
  static bool started = false;
  if (started)
    return;
  started = true;
  setenv("TARQUEL_LOG", "/dev/null", 1);
  tq::LogManager::getInstance().startUp();
  tq::WorldManager::getInstance().startUp();
  tq::ResourceManager::getInstance().startUp();
  const std::string sprite = writeScratchFile("sprite", reinterpret_cast<const uint8_t *>(SPRITE),
                                              std::char_traits<char>::length(SPRITE));
  tq::ResourceManager::getInstance().loadSprite(sprite, "fuzz");
}

std::string text(const uint8_t *data, size_t size) {
  return std::string(reinterpret_cast<const char *>(data), size);
}

std::string writeScratchFile(const std::string &name, const uint8_t *data, size_t size) {
  // Kept in memory, one file per name for the whole run: a file on disk, written and cut short
  // again for every input, cost more than most readers took to read it.
  static std::map<std::string, int> files;
  auto found = files.find(name);
  if (found == files.end())
    found = files.emplace(name, memfd_create(("tq-fuzz-" + name).c_str(), MFD_CLOEXEC)).first;
  const int file = found->second;
  if (file < 0 || ftruncate(file, 0) != 0 ||
      pwrite(file, data, size, 0) != static_cast<ssize_t>(size))
    std::abort();
  return "/proc/self/fd/" + std::to_string(file);
}

} // namespace fuzz_support
