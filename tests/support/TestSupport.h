#pragma once
// Small helpers shared by the test suites: scratch folders, files and environment.
#include <cstddef>
#include <string>
#include <sys/types.h>

#if defined(__SANITIZE_ADDRESS__)
// Exported by the address sanitizer's runtime; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace testing_support {

// Whether heapInUse counts anything: only the address sanitizer's allocator keeps the figure.
inline bool heapIsCounted() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

// Bytes the program holds on the heap right now.
inline std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return 0;
#endif
}

// Starts an Xvfb of the test's own and waits until it is ready; sets display (":N") and returns
// its process id, or -1 with display empty. With end_with_last_client the server ends by itself
// once its last client has gone.
pid_t startPrivateXvfb(std::string &display, bool end_with_last_client);

// A fresh empty folder under the system's temporary folder, removed on destruction.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  const std::string &path() const { return dir; }
  std::string file(const std::string &name) const { return dir + "/" + name; }

private:
  std::string dir;
};

std::string readFile(const std::string &path);
void writeFile(const std::string &path, const std::string &text);

// The configuration entry that picks the scene graph named by TQ_TEST_SCENE_GRAPH, for a suite
// run again under the other kind; empty when the variable is not set.
std::string sceneGraphEntry();

// Microseconds of processor time the calling thread has used: the loop's own work, without the
// time a busy machine hands to other processes. A loop that counts overruns reads this clock.
long long threadMicroseconds();

// Sets an environment variable for the lifetime of the object, then restores it.
class ScopedEnv {
public:
  ScopedEnv(const std::string &name, const std::string &value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv &) = delete;
  ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
  std::string name;
  bool had_value;
  std::string old_value;
};

} // namespace testing_support
