#pragma once
// The font the engine draws with when the configured font file is not there: DejaVu Sans Mono
// Bold, built into the engine, so that a game starts wherever it runs. A copy and its licence
// are installed under share/tarquel.
#include <cstddef>

namespace tq {

extern const unsigned char DEFAULT_FONT_DATA[];
extern const std::size_t DEFAULT_FONT_SIZE;
// The font's name, for the log.
extern const char *const DEFAULT_FONT_NAME;

} // namespace tq
