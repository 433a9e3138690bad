/*
 * A two-party chat screen kept in one object: keyboard events build the line at the prompt, Enter
 * sends it over the connection and adds it to the history, and network events track the connection
 * and add received lines. draw shows the history above a prompt on the window's bottom row.
 * startSide points the engine at a configuration file and starts the game manager.
 */
#include "ChatBoard.h"

#include <cstdlib>

namespace {

const int LEFT_MARGIN = 1;
const char *const PROMPT = "> ";

// The character a key types without Shift, or 0 for keys that type none: the engine reports
// keys, not characters.
char typedCharacter(tq::Keyboard::Key key) {
  // Letters and the digits 1 to 9 are found by offset, which needs those key values in order; 0 is
  // handled apart.
  if (key >= tq::Keyboard::A && key <= tq::Keyboard::Z)
    return static_cast<char>('a' + (key - tq::Keyboard::A));
  if (key >= tq::Keyboard::NUM1 && key <= tq::Keyboard::NUM9)
    return static_cast<char>('1' + (key - tq::Keyboard::NUM1));
  switch (key) {
  case tq::Keyboard::NUM0:
    return '0';
  case tq::Keyboard::SPACE:
    return ' ';
  case tq::Keyboard::PERIOD:
    return '.';
  case tq::Keyboard::COMMA:
    return ',';
  case tq::Keyboard::MINUS:
    return '-';
  case tq::Keyboard::SLASH:
    return '/';
  case tq::Keyboard::QUOTE:
    return '\'';
  case tq::Keyboard::SEMICOLON:
    return ';';
  case tq::Keyboard::EQUAL:
    return '=';
  default:
    return 0;
  }
}

// With Shift held: capitals, and the marks a US keyboard puts over these keys.
char shifted(char c) {
  if (c >= 'a' && c <= 'z')
    return static_cast<char>(c - 'a' + 'A');
  // The two strings pair by index: '9' sits at index 4 and gives '('. Characters in neither, such
  // as '.' or '2', come back as they are.
  const std::string plain = "1/;'90-=";
  const std::string marks = "!?:\"()_+";
  size_t at = plain.find(c);
  return at == std::string::npos ? c : marks[at];
}

bool isShift(tq::Keyboard::Key key) {
  return key == tq::Keyboard::LEFT_SHIFT || key == tq::Keyboard::RIGHT_SHIFT;
}

int windowWidth() {
  return tq::DisplayManager::getInstance().getHorizontal();
}

int windowHeight() {
  return tq::DisplayManager::getInstance().getVertical();
}

} // namespace

ChatBoard::ChatBoard(std::string name) : name(std::move(name)) {
  setType("ChatBoard");
  setSolidness(tq::SPECTRAL);
  registerInterest(tq::KEYBOARD_EVENT);
  registerInterest(tq::NETWORK_EVENT);
}

int ChatBoard::eventHandler(const tq::Event *p_event) {
  if (p_event->getType() == tq::KEYBOARD_EVENT) {
    handleKey(static_cast<const tq::EventKeyboard *>(p_event));
    return 1;
  }
  if (p_event->getType() == tq::NETWORK_EVENT) {
    handleNetwork(static_cast<const tq::EventNetwork *>(p_event));
    return 1;
  }
  return 0;
}

void ChatBoard::handleKey(const tq::EventKeyboard *p_key) {
  tq::Keyboard::Key key = p_key->getKey();
  // Held-key reports are skipped; a press of Shift sets the flag and any other action, such as
  // release, clears it.
  if (isShift(key) && p_key->getKeyboardAction() != tq::KEY_DOWN)
    shift_held = p_key->getKeyboardAction() == tq::KEY_PRESSED;
  if (p_key->getKeyboardAction() != tq::KEY_PRESSED)
    return;
  char typed = typedCharacter(key);
  if (key == tq::Keyboard::ESCAPE)
    tq::GameManager::getInstance().setGameOver();
  else if (key == tq::Keyboard::ENTER)
    sendTypedLine();
  else if (key == tq::Keyboard::BACKSPACE && !typing.empty())
    typing.pop_back();
  else if (typed && static_cast<int>(typing.size()) < windowWidth() - 4)
    typing += shift_held ? shifted(typed) : typed;
}

void ChatBoard::handleNetwork(const tq::EventNetwork *p_network) {
  tq::NetworkManager &network_manager = tq::NetworkManager::getInstance();
  switch (p_network->getLabel()) {
  case tq::NETWORK_ACCEPT:
    // Later sends go to this socket; a close resets it to -1, which sendTypedLine reports as no
    // connection.
    connection = p_network->getSocketIndex();
    addLine("* connected");
    break;
  case tq::NETWORK_DATA: {
    // The data event only says that a whole message is waiting; reading takes it off the socket.
    std::string line;
    if (network_manager.receiveMessage(p_network->getSocketIndex(), line) > 0)
      addLine(line);
    break;
  }
  case tq::NETWORK_CLOSE:
    connection = -1;
    addLine("* disconnected");
    break;
  default:
    break;
  }
}

void ChatBoard::sendTypedLine() {
  if (typing.empty())
    return;
  std::string line = name + ": " + typing;
  typing.clear();
  // The line joins the history before sending, so it shows even when the notice that it was not
  // sent follows it.
  addLine(line);
  if (connection < 0 || tq::NetworkManager::getInstance().sendMessage(connection, line) < 0)
    addLine("* not sent: no connection");
}

void ChatBoard::addLine(const std::string &line) {
  tq::LogManager::getInstance().writeLog("Chat: %s", tq::printable(line).c_str());
  lines.push_back(line);
  // The rows above the prompt hold the latest lines.
  while (static_cast<int>(lines.size()) > windowHeight() - 2)
    lines.pop_front();
}

int ChatBoard::draw() {
  tq::DisplayManager &display_manager = tq::DisplayManager::getInstance();
  int result = 0;
  float row = 0;
  for (const std::string &line : lines) {
    tq::Color color = line.rfind(name + ": ", 0) == 0 ? tq::YELLOW : tq::CYAN;
    if (line[0] == '*')
      color = tq::GREEN;
    // Lines beginning with this side's own name are yellow, others cyan, and '*' status lines
    // green. Each is cut to 78 characters after the one-column margin.
    result += display_manager.drawString(tq::Vector(LEFT_MARGIN, row++), line.substr(0, 78),
                                         tq::LEFT_JUSTIFIED, color);
  }
  tq::Vector prompt_at(LEFT_MARGIN, static_cast<float>(windowHeight() - 1));
  result +=
      display_manager.drawString(prompt_at, PROMPT + typing + "_", tq::LEFT_JUSTIFIED, tq::WHITE);
  return result;
}

int startSide(const char *config_file) {
  // An overwrite flag of 0 means a variable already set in the environment wins over config_file.
  setenv(tq::CONFIG_ENVIRONMENT_VARIABLE, config_file, 0);
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  tq::LogManager &log_manager = tq::LogManager::getInstance();
  if (game_manager.startUp() != 0) {
    log_manager.writeLog("Error starting game manager!");
    game_manager.shutDown();
    return -1;
  }
  // The conversation reaches the log as it happens.
  log_manager.setFlush(true);
  return 0;
}
