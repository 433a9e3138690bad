// The sprite loader on arbitrary file contents: the file is read, checked and, when it makes a
// sprite, shown through an animation.
#include "fuzzSupport.h"

#include "graphics/Animation.h"
#include "graphics/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_support::startEngine();
  tq::ResourceManager &resource_manager = tq::ResourceManager::getInstance();
  const std::string path = fuzz_support::writeScratchFile("input.txt", data, size);
  if (resource_manager.loadSprite(path, "input") != 0)
    return 0;
  tq::Animation animation;
  animation.setSprite(resource_manager.getSprite("input"));
  for (int i = 0; i < 3; i++)
    animation.draw(tq::Vector(10, 5));
  animation.getBox();
  // The table holds a thousand sprites; start it empty again.
  resource_manager.shutDown();
  resource_manager.startUp();
  return 0;
}
