// Chat, the serving side: listens on a port of this machine and talks with the one client that
// connects. Type a line and press Enter; it appears in both windows. Escape quits.
//   chat-server [PORT]   (port 9876 by default; 0 picks a free one, which the log names)
#include <string>

#include <tarquel/tarquel.h>

#include "ChatBoard.h"

int main(int argc, char *argv[]) {
  if (startSide("server-config.txt") != 0)
    return 1;
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  tq::LogManager &log_manager = tq::LogManager::getInstance();
  tq::NetworkManager &network_manager = tq::NetworkManager::getInstance();
  std::string port = argc > 1 ? argv[1] : tq::DEFAULT_PORT;
  if (network_manager.listen(port) != 0) {
    log_manager.writeLog("Chat: cannot listen on port %s", port.c_str());
    game_manager.shutDown();
    return 1;
  }
  log_manager.writeLog("Chat: listening on port %d", network_manager.getPort());
  // The loop accepts the client and sends the board its events.
  new ChatBoard("server");
  game_manager.run();
  game_manager.shutDown();
  return 0;
}
