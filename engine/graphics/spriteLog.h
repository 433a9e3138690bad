#pragma once
// The sprite reader's problems in the log's words: one place says how each reads.
#include <vector>

#include "graphics/SpriteProblem.h"
#include "graphics/SpriteReader.h"

namespace tq {

// Writes the problems in order; header gives the values shown once the HEADER has been read.
void logSpriteProblems(const std::vector<SpriteProblem> &problems, const SpriteHeader &header);

} // namespace tq
