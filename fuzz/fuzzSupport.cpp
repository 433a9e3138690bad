#include "fuzzSupport.h"

#include <cstdio>
#include <cstdlib>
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
  const char *folder = std::getenv("TMPDIR");
  const std::string path =
      std::string(folder ? folder : "/tmp") + "/tq-fuzz-" + std::to_string(getpid()) + "-" + name;
  std::FILE *p_file = std::fopen(path.c_str(), "wb");
  if (p_file) {
    std::fwrite(data, 1, size, p_file);
    std::fclose(p_file);
  }
  return path;
}

} // namespace fuzz_support
