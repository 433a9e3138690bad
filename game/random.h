#pragma once
// The dungeon builder's random draws: the standard library's rand, unless a test has put a fixed
// sequence in its place to replay a known dungeon.

using RandomSource = int (*)();

// Makes drawRandom use `source`; null restores rand.
void setRandomSource(RandomSource source);

// The next draw, from 0 to RAND_MAX.
int drawRandom();
