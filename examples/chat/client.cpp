// Chat, the connecting side: connects to a chat server and talks with it. Type a line and press
// Enter; it appears in both windows. Escape quits.
//   chat-client [HOST [PORT]]   (127.0.0.1 and port 9876 by default)
#include <string>

#include <tarquel/tarquel.h>

#include "ChatBoard.h"

int main(int argc, char *argv[]) {
  if (startSide("client-config.txt") != 0)
    return 1;
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  tq::LogManager &log_manager = tq::LogManager::getInstance();
  std::string host = argc > 1 ? argv[1] : "127.0.0.1";
  std::string port = argc > 2 ? argv[2] : tq::DEFAULT_PORT;
  // The board first: connecting sends it the connection's accept event.
  new ChatBoard("client");
  if (tq::NetworkManager::getInstance().connect(host, port) < 0) {
    log_manager.writeLog("Chat: cannot connect to %s port %s", host.c_str(), port.c_str());
    game_manager.shutDown();
    return 1;
  }
  game_manager.run();
  game_manager.shutDown();
  return 0;
}
