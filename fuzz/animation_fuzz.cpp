// An animation read from arbitrary text (naming the loaded "fuzz" sprite or not), drawn until it
// has gone round its frames, and written out with the text itself as the attribute list.
#include "fuzzSupport.h"

#include "graphics/Animation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_support::startEngine();
  const std::string text = fuzz_support::text(data, size);
  tq::Animation animation;
  animation.deserialize(text);
  for (int i = 0; i < 5; i++)
    animation.draw(tq::Vector(10, 5));
  animation.getBox();
  animation.serialize(text);
  tq::Animation copy;
  copy.deserialize(animation.serialize("ALL"));
  copy.draw(tq::Vector(0, 0));
  return 0;
}
