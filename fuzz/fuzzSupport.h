#pragma once
// What every fuzz target shares: the engine started once with its log thrown away, and the
// bytes of an input as text or as a file for the readers that take file names.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz_support {

// Starts the log (into /dev/null), world and resource managers on the first call, and loads a
// two-frame sprite labelled "fuzz" for the animations to show.
void startEngine();

std::string text(const uint8_t *data, size_t size);

// Writes the bytes into this process's scratch file of that name (in memory, replacing what it
// held) and returns a path that opens it.
std::string writeScratchFile(const std::string &name, const uint8_t *data, size_t size);

} // namespace fuzz_support

// The entry point libFuzzer calls with each input, and our replay program with each file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
