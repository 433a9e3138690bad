/*
 * Holds the replaceable random source; null, its starting value, falls back to rand.
 */
#include "random.h"

#include <cstdlib>

namespace {
RandomSource random_source = nullptr;
} // namespace

void setRandomSource(RandomSource source) {
  random_source = source;
}

int drawRandom() {
  return random_source ? random_source() : std::rand();
}
