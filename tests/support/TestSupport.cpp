#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarquel-test-XXXXXX").string();
  char *made = mkdtemp(pattern.data());
  dir = made ? made : pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

ScopedEnv::ScopedEnv(const std::string &name, const std::string &value) : name(name) {
  const char *old = std::getenv(name.c_str());
  had_value = old != nullptr;
  if (had_value)
    old_value = old;
  setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (had_value)
    setenv(name.c_str(), old_value.c_str(), 1);
  else
    unsetenv(name.c_str());
}

std::string sceneGraphEntry() {
  const char *kind = std::getenv("TQ_TEST_SCENE_GRAPH");
  return kind ? "scene_graph:" + std::string(kind) + ",\n" : "";
}

} // namespace testing_support

// Graphics drivers are unloaded when a window's display connection closes, before the leak check
// at exit; what they still hold then looks like leaks of an unknown library. Test processes keep
// every library loaded instead.
extern "C" int dlclose(void *) { return 0; }
