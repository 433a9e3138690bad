// An echo server on the engine, for outside clients to try over loopback: every whole message is
// answered with itself. It listens on a free loopback port and writes the port's number into
// PORT_FILE; SIGTERM or SIGINT ends the loop at the end of a step.
//   echo_server PORT_FILE [MAX_SOCKETS]
// Its settings (networking:true, and any idle limit or log file) come from TARQUEL_CONFIG.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/EventNetwork.h"
#include "core/EventStep.h"
#include "core/LogManager.h"
#include "loop/GameManager.h"
#include "network/NetworkManager.h"
#include "world/Object.h"

namespace {

volatile std::sig_atomic_t stop_asked = 0;

void askToStop(int) {
  stop_asked = 1;
}

class Echo : public tq::Object {
public:
  Echo() {
    setType("Echo");
    setSolidness(tq::SPECTRAL);
    registerInterest(tq::STEP_EVENT);
    registerInterest(tq::NETWORK_EVENT);
  }

  int eventHandler(const tq::Event *p_event) override {
    if (p_event->getType() == tq::STEP_EVENT) {
      if (stop_asked)
        tq::GameManager::getInstance().setGameOver(true);
      return 1;
    }
    if (p_event->getType() != tq::NETWORK_EVENT)
      return 0;
    const auto *p_network = static_cast<const tq::EventNetwork *>(p_event);
    if (p_network->getLabel() == tq::NETWORK_DATA) {
      tq::NetworkManager &network_manager = tq::NetworkManager::getInstance();
      std::string body;
      if (network_manager.receiveMessage(p_network->getSocketIndex(), body) >= 0)
        network_manager.sendMessage(p_network->getSocketIndex(), body);
    }
    return 1;
  }
};

bool writePort(const char *path, int port) {
  std::FILE *p_file = std::fopen(path, "w");
  if (!p_file)
    return false;
  std::fprintf(p_file, "%d\n", port);
  return std::fclose(p_file) == 0;
}

} // namespace

int main(int argc, char *argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: echo_server PORT_FILE [MAX_SOCKETS]\n");
    return 2;
  }
  std::signal(SIGTERM, askToStop);
  std::signal(SIGINT, askToStop);
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  tq::NetworkManager &network_manager = tq::NetworkManager::getInstance();
  if (game_manager.startUp() != 0 || network_manager.listen("0") != 0) {
    game_manager.shutDown();
    return 1;
  }
  if (argc > 2)
    network_manager.setMaxSockets(std::atoi(argv[2]));
  new Echo;
  if (!writePort(argv[1], network_manager.getPort())) {
    game_manager.shutDown();
    return 1;
  }
  game_manager.run();
  game_manager.shutDown();
  return 0;
}
