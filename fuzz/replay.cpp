// Feeds each file named on the command line, or each file inside a named folder, to the fuzz
// target once, without libFuzzer: the committed corpora and the reproducers of past faults run
// in the ordinary test build this way. The sanitizers report any fault, and it ends the run.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzzSupport.h"

namespace {

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path &named) {
  if (!std::filesystem::is_directory(named))
    return {named};
  std::vector<std::filesystem::path> files;
  for (const auto &entry : std::filesystem::directory_iterator(named))
    if (entry.is_regular_file())
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

} // namespace

int main(int argc, char **argv) {
  int replayed = 0;
  for (int i = 1; i < argc; i++) {
    for (const std::filesystem::path &file : inputsOf(argv[i])) {
      std::ifstream in(file, std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
      }
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      std::printf("replaying %s\n", file.c_str());
      std::fflush(stdout);
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
      replayed++;
    }
  }
  std::printf("%d inputs replayed\n", replayed);
  return replayed > 0 ? 0 : 1;
}
