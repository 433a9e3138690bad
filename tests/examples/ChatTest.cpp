// The chat example's two programs over loopback in real windows: a line typed in either window
// appears in both, and the server hears the client leave.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramTestSupport.h"
#include "TestSupport.h"

using namespace testing_support;

namespace {

const char *const CHAT_DIR = TQ_BINARY_DIR "/examples/chat";
const unsigned char CYAN[] = {0, 255, 255};

// Waits for a line to reach a log that the program flushes as it writes.
bool waitForLine(const std::string &log_file, const std::string &line, int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; waited += 100) {
    if (readFile(log_file).find(line) != std::string::npos)
      return true;
    pause(100);
  }
  return false;
}

// The server's port, once its log names it; empty if it does not in time.
std::string serverPort(const std::string &server_log) {
  const std::string listening = "Chat: listening on port ";
  if (!waitForLine(server_log, listening, 30000))
    return "";
  std::string log = readFile(server_log);
  size_t at = log.find(listening) + listening.size();
  return log.substr(at, log.find('\n', at) - at);
}

int typeLine(const ProgramWindow &window, const std::string &text) {
  return run("xdotool windowfocus --sync " + window.id() + " && xdotool type --delay 40 '" + text +
             "' && xdotool key Return");
}

} // namespace

TEST(ChatExample, LinesTypedOnEitherSideAppearOnBoth) {
  XSession session;
  ASSERT_EQ(session.problem(), "");
  ProgramWindow &server_window = session.x;
  ProgramWindow client_window;
  TempDir dir;
  const std::string server_log = dir.file("server.log");
  const std::string client_log = dir.file("client.log");

  // Port 0: the server takes a free port and names it in its log.
  ChildProgram chat_server(std::string(CHAT_DIR) + "/chat-server", {"0"}, CHAT_DIR, server_log,
                           dir.file("server-stderr.txt"));
  std::string port = serverPort(server_log);
  ASSERT_NE(port, "") << readFile(dir.file("server-stderr.txt"));
  ChildProgram chat_client(std::string(CHAT_DIR) + "/chat-client", {"127.0.0.1", port}, CHAT_DIR,
                           client_log, dir.file("client-stderr.txt"));
  ASSERT_TRUE(server_window.find("Chat-server", 30000));
  ASSERT_TRUE(client_window.find("Chat-client", 30000)) << readFile(dir.file("client-stderr.txt"));
  ASSERT_TRUE(waitForLine(client_log, "Chat: * connected", 10000)) << readFile(client_log);
  ASSERT_TRUE(waitForLine(server_log, "Chat: * connected", 10000)) << readFile(server_log);

  ASSERT_EQ(typeLine(client_window, "hello from the client"), 0);
  EXPECT_TRUE(waitForLine(server_log, "Chat: client: hello from the client", 10000))
      << readFile(server_log);
  EXPECT_TRUE(waitForLine(client_log, "Chat: client: hello from the client", 1000));
  // The other side's lines are drawn in cyan; the windows overlap, so the server's comes to the
  // front first.
  ASSERT_EQ(run("xdotool windowraise " + server_window.id()), 0);
  auto shows_line = [](const Picture &p) { return mass(p, CYAN[0], CYAN[1], CYAN[2]).count > 200; };
  EXPECT_TRUE(shows_line(screenshotWhen(dir, server_window.id(), 5000, shows_line)))
      << "the client's line is not on the server's screen";
  ASSERT_EQ(typeLine(server_window, "hi, 42 here"), 0);
  EXPECT_TRUE(waitForLine(client_log, "Chat: server: hi, 42 here", 10000)) << readFile(client_log);
  EXPECT_TRUE(waitForLine(server_log, "Chat: server: hi, 42 here", 1000));

  ASSERT_EQ(run("xdotool windowfocus --sync " + client_window.id() + " && xdotool key Escape"), 0);
  EXPECT_EQ(chat_client.waitForExit(30000), 0) << readFile(dir.file("client-stderr.txt"));
  EXPECT_TRUE(waitForLine(server_log, "Chat: * disconnected", 10000)) << readFile(server_log);
  server_window.close();
  EXPECT_EQ(chat_server.waitForExit(30000), 0) << readFile(dir.file("server-stderr.txt"));
  EXPECT_EQ(errorLines(readFile(server_log)), std::vector<std::string>());
  EXPECT_EQ(errorLines(readFile(client_log)), std::vector<std::string>());
}

// A peer's line goes into the log with its line feed and its NUL escaped: it can neither forge a
// log line nor hide what follows.
TEST(ChatExample, ControlCharactersInAPeersLineAreEscapedInTheLog) {
  XSession session;
  ASSERT_EQ(session.problem(), "");
  TempDir dir;
  const std::string server_log = dir.file("server.log");
  ChildProgram chat_server(std::string(CHAT_DIR) + "/chat-server", {"0"}, CHAT_DIR, server_log,
                           dir.file("server-stderr.txt"));
  std::string port = serverPort(server_log);
  ASSERT_NE(port, "") << readFile(dir.file("server-stderr.txt"));
  ASSERT_TRUE(session.x.find("Chat-server", 30000));

  int peer = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(std::stoi(port)));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(peer, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
  const std::string line("peer: one\n12:00:00    7 Chat: forged\0hidden", 43);
  const uint32_t length = static_cast<uint32_t>(line.size() + 4);
  std::string message;
  for (int i = 0; i < 4; i++)
    message += static_cast<char>(length >> (8 * i) & 0xff);
  message += line;
  ASSERT_EQ(send(peer, message.data(), message.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(message.size()));
  EXPECT_TRUE(
      waitForLine(server_log, "Chat: peer: one\\n12:00:00    7 Chat: forged\\0hidden\n", 10000))
      << readFile(server_log);
  EXPECT_EQ(readFile(server_log).find("\n12:00:00    7 Chat: forged"), std::string::npos);
  close(peer);
  EXPECT_TRUE(waitForLine(server_log, "Chat: * disconnected", 10000)) << readFile(server_log);
  session.x.close();
  EXPECT_EQ(chat_server.waitForExit(30000), 0) << readFile(dir.file("server-stderr.txt"));
}
