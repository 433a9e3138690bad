/*
 * Sorts problem kinds: the two repeated keys, a missing optional key and an unused line are
 * warnings, HEADER_READ is neither, and every other kind is an error.
 */
#include "graphics/SpriteProblem.h"

namespace tq {

bool SpriteProblem::isWarning() const {
  return kind == SpriteProblemKind::REPEATED_INT_KEY ||
         kind == SpriteProblemKind::REPEATED_TEXT_KEY ||
         kind == SpriteProblemKind::NO_OPTIONAL_KEY || kind == SpriteProblemKind::UNUSED_LINE;
}

bool SpriteProblem::isError() const {
  return !isWarning() && kind != SpriteProblemKind::HEADER_READ;
}

} // namespace tq
