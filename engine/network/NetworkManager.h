#pragma once
// Delivers network events to the objects registered for them.
#include <string>

#include "core/Manager.h"

namespace tq {

class NetworkManager : public Manager {
public:
  static NetworkManager &getInstance();
  NetworkManager(const NetworkManager &) = delete;
  NetworkManager &operator=(const NetworkManager &) = delete;

  bool isValid(std::string event_type) const override;

private:
  NetworkManager();
};

} // namespace tq
