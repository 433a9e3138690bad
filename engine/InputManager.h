#pragma once
// Delivers keyboard and mouse events to the objects registered for them.
#include <string>

#include "Manager.h"

namespace tq {

class InputManager : public Manager {
public:
  static InputManager &getInstance();
  InputManager(const InputManager &) = delete;
  InputManager &operator=(const InputManager &) = delete;

  bool isValid(std::string event_type) const override;

private:
  InputManager();
};

} // namespace tq
