// An object read from arbitrary text, drawn twice (its animation shows the loaded "fuzz" sprite
// when the text names it), written out and read back into a second object.
#include "fuzzSupport.h"

#include "world/Object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_support::startEngine();
  tq::Object *p_o = new tq::Object;
  p_o->deserialize(fuzz_support::text(data, size));
  p_o->draw();
  p_o->draw();
  tq::Object *p_copy = new tq::Object;
  p_copy->deserialize(p_o->serialize("ALL"));
  p_copy->draw();
  delete p_copy;
  delete p_o;
  return 0;
}
