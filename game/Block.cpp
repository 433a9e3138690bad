/*
 * Builds a wall or obstacle piece that nothing passes.
 */
#include "Block.h"

Block::Block() {
  setSprite("block");
  setType("Block");
  setSolidness(tq::HARD);
}
