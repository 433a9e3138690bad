// A particle read from arbitrary text, drawn, written out and read back.
#include "fuzzSupport.h"

#include "world/Particle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_support::startEngine();
  tq::Particle *p_particle = new tq::Particle(1.0f, 10, 200, 255, 128, 0);
  p_particle->deserialize(fuzz_support::text(data, size));
  p_particle->draw();
  tq::Particle *p_copy = new tq::Particle(1.0f, 10, 200, 255, 128, 0);
  p_copy->deserialize(p_particle->serialize("ALL"));
  delete p_copy;
  delete p_particle;
  return 0;
}
