// An object's path read from arbitrary text as the value of its "path" key, walked to its end and
// written out again.
#include "fuzzSupport.h"

#include "core/Path.h"
#include "world/Object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_support::startEngine();
  tq::Object *p_o = new tq::Object;
  p_o->deserialize("path:" + fuzz_support::text(data, size) + ",follow_path:true,");
  tq::Path path = p_o->getPath();
  tq::toString(path);
  for (; !path.isDone(); path.next())
    path.getCurrentNode();
  tq::Object *p_copy = new tq::Object;
  p_copy->deserialize(p_o->serialize("ALL"));
  delete p_copy;
  delete p_o;
  return 0;
}
