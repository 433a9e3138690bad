// A view object read from arbitrary text, drawn, written out and read back.
#include "fuzzSupport.h"

#include "world/ViewObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_support::startEngine();
  tq::ViewObject *p_view = new tq::ViewObject;
  p_view->deserialize(fuzz_support::text(data, size));
  p_view->draw();
  tq::ViewObject *p_copy = new tq::ViewObject;
  p_copy->deserialize(p_view->serialize("ALL"));
  p_copy->draw();
  delete p_copy;
  delete p_view;
  return 0;
}
