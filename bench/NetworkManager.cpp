// Cost of the network manager's work in the loop, each beside its floor on the same loopback
// connection: a message sent and taken whole (against plain blocking send and recv of the same
// bytes), and the poll of an idle connection that every step makes (against one FIONREAD).
#include "network/NetworkManager.h"

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Two ends of one loopback connection inside the manager: 0 (connected) and 1 (accepted).
bool connectToSelf() {
  tq::NetworkManager &network = tq::NetworkManager::getInstance();
  if (network.getNumConnections() == 2)
    return true;
  network.startUp();
  network.setMaxSockets(2);
  return network.listen("0") == 0 &&
         network.connect("127.0.0.1", std::to_string(network.getPort())) == 0 &&
         network.accept() == 1;
}

// A plain blocking loopback connection: {client, server}.
std::pair<int, int> plainConnection() {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof(address);
  bind(listener, reinterpret_cast<sockaddr *>(&address), size);
  listen(listener, 1);
  getsockname(listener, reinterpret_cast<sockaddr *>(&address), &size);
  int client = socket(AF_INET, SOCK_STREAM, 0);
  connect(client, reinterpret_cast<sockaddr *>(&address), size);
  int server = accept(listener, nullptr, nullptr);
  close(listener);
  return {client, server};
}

void messageThroughManager(benchmark::State &state) {
  if (!connectToSelf()) {
    state.SkipWithError("cannot connect on loopback");
    return;
  }
  tq::NetworkManager &network = tq::NetworkManager::getInstance();
  std::string body(state.range(0), 'm');
  std::string received;
  for (auto _ : state) {
    network.sendMessage(0, body);
    while (network.receiveMessage(1, received) == 0) {
    }
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(messageThroughManager)->Arg(16)->Arg(4096)->Arg(65536);

void messageThroughPlainSockets(benchmark::State &state) {
  auto [client, server] = plainConnection();
  std::string bytes(state.range(0) + 4, 'm');
  std::string received(bytes.size(), '\0');
  for (auto _ : state) {
    for (size_t sent = 0; sent < bytes.size();)
      sent += send(client, bytes.data() + sent, bytes.size() - sent, 0);
    for (size_t got = 0; got < received.size();)
      got += recv(server, &received[got], received.size() - got, 0);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  close(client);
  close(server);
}
BENCHMARK(messageThroughPlainSockets)->Arg(16)->Arg(4096)->Arg(65536);

void idlePollThroughManager(benchmark::State &state) {
  if (!connectToSelf()) {
    state.SkipWithError("cannot connect on loopback");
    return;
  }
  tq::NetworkManager &network = tq::NetworkManager::getInstance();
  for (auto _ : state)
    benchmark::DoNotOptimize(network.genDataEvents(1));
}
BENCHMARK(idlePollThroughManager);

void idlePollByBytesWaiting(benchmark::State &state) {
  auto [client, server] = plainConnection();
  int waiting = 0;
  for (auto _ : state) {
    ioctl(server, FIONREAD, &waiting);
    benchmark::DoNotOptimize(waiting);
  }
  close(client);
  close(server);
}
BENCHMARK(idlePollByBytesWaiting);

} // namespace
