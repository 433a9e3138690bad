#pragma once
// The chat window's one object: the conversation so far, the line being typed, and the
// connection that typed lines go out on. Lines that arrive are added to the conversation.
#include <deque>
#include <string>

#include <tarquel/tarquel.h>

class ChatBoard : public tq::Object {
public:
  // name starts every line typed here, as in "server: hello".
  explicit ChatBoard(std::string name);

  int eventHandler(const tq::Event *p_event) override;
  int draw() override;

private:
  void handleKey(const tq::EventKeyboard *p_key);
  void handleNetwork(const tq::EventNetwork *p_network);
  void sendTypedLine();
  void addLine(const std::string &line);

  std::string name;
  std::string typing;
  bool shift_held = false;
  std::deque<std::string> lines;
  // The connection's index in the network manager, -1 while there is none.
  int connection = -1;
};

// Starts the engine for one side of the chat with its own settings (window title, log file),
// unless TARQUEL_CONFIG names others. 0, or -1 after stopping the engine again.
int startSide(const char *config_file);
