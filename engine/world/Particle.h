#pragma once
// A short-lived decorative object: a small filled circle that flies with a fixed velocity and
// deletes itself when its age runs out or it leaves the world. It owns nothing beyond its Object.
#include <string>

#include "world/Object.h"

namespace tq {

class Particle : public Object {
public:
  Particle(float size, int age, unsigned char opacity, unsigned char r, unsigned char g,
           unsigned char b);
  ~Particle() override;

  int eventHandler(const Event *p_event) override;
  std::string serialize(std::string attr) override;
  int deserialize(std::string str) override;

  int getAge() const { return age; }

private:
  int age;
};

} // namespace tq
