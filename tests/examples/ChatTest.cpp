// The chat example's two programs over loopback in real windows: a line typed in either window
// appears in both, and the server hears the client leave.
#include <string>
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
  ASSERT_TRUE(waitForLine(server_log, "Chat: listening on port ", 30000))
      << readFile(dir.file("server-stderr.txt"));
  std::string log = readFile(server_log);
  size_t at = log.find("Chat: listening on port ") + 24;
  std::string port = log.substr(at, log.find('\n', at) - at);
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
