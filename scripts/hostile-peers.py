#!/usr/bin/env python3
"""Outside clients against the engine over loopback: what a slow, rude or silent peer meets.

Each row starts its own server from a test build (the echo server, or the chat example's server,
both headless), plays one kind of hostile peer against it and prints what happened, in figures.

    scripts/hostile-peers.py BUILD_DIR [ROW...]

Rows: half-close, reset, flood, silent, chat-line (all unless named). The exit status is 1 when a
row saw something other than what the engine promises.
"""
import os
import selectors
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

LOOPBACK = "127.0.0.1"


def framed(body):
    """A message as the engine frames it: a 4-byte little-endian length of the whole, then the body."""
    return struct.pack("<I", len(body) + 4) + body


class Server:
    """A headless engine program in a scratch folder of its own, with its settings and log there."""

    def __init__(self, program, args, settings):
        self.folder = tempfile.mkdtemp(prefix="tq-peers-")
        self.log = os.path.join(self.folder, "server.log")
        config = os.path.join(self.folder, "config.txt")
        with open(config, "w") as file:
            file.write("headless:true,\nnetworking:true,\nlogfile:%s,\n" % self.log)
            for key, value in settings.items():
                file.write("%s:%s,\n" % (key, value))
        env = dict(os.environ, TARQUEL_CONFIG=config, ALSOFT_DRIVERS="null")
        self.process = subprocess.Popen([program] + args, cwd=self.folder, env=env)

    def wait_for(self, read_port, seconds=30):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            port = read_port()
            if port:
                self.port = port
                return
            if self.process.poll() is not None:
                raise RuntimeError("the server stopped at start-up")
            time.sleep(0.05)
        raise RuntimeError("the server never said its port")

    def log_lines(self):
        with open(self.log, "rb") as file:
            return file.read().split(b"\n")

    def discard(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def stop(self):
        """Ends the server at the end of a step; its log is complete once it has stopped."""
        if self.process.poll() is not None:
            return
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def echo_server(build_dir, max_sockets=1, **settings):
    server = Server(os.path.join(build_dir, "tests", "echo_server"),
                    ["port.txt", str(max_sockets)], settings)
    port_file = os.path.join(server.folder, "port.txt")

    def read_port():
        try:
            with open(port_file) as file:
                return int(file.read())
        except (OSError, ValueError):
            return None

    server.wait_for(read_port)
    return server


def chat_server(build_dir):
    server = Server(os.path.join(build_dir, "examples", "chat", "chat-server"), ["0"], {})

    def read_port():
        try:
            for line in server.log_lines():
                if b"Chat: listening on port " in line:
                    return int(line.rsplit(b" ", 1)[1])
        except OSError:
            pass
        return None

    server.wait_for(read_port)
    return server


def connect(port, receive_buffer=None):
    peer = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if receive_buffer:
        peer.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
    peer.connect((LOOPBACK, port))
    return peer


def echo_once(port, seconds=10):
    """Seconds a new client waits for one message to come back, or None when it never does."""
    started = time.monotonic()
    peer = connect(port)
    peer.settimeout(seconds)
    message = framed(b"anyone there?")
    try:
        peer.sendall(message)
        answer = b""
        while len(answer) < len(message):
            chunk = peer.recv(4096)
            if not chunk:
                return None
            answer += chunk
        return time.monotonic() - started if answer == message else None
    except OSError:
        return None
    finally:
        peer.close()


def until_closed(peers, seconds):
    """Waits for the server to close each peer: the seconds each took, None for those still open."""
    selector = selectors.DefaultSelector()
    started = time.monotonic()
    for index, peer in enumerate(peers):
        peer.setblocking(False)
        selector.register(peer, selectors.EVENT_READ, index)
    closed_after = [None] * len(peers)
    open_count = len(peers)
    while open_count and time.monotonic() - started < seconds:
        for key, _ in selector.select(timeout=0.5):
            try:
                if key.fileobj.recv(65536):
                    continue
            except (ConnectionResetError, BlockingIOError):
                pass
            closed_after[key.data] = time.monotonic() - started
            selector.unregister(key.fileobj)
            open_count -= 1
    selector.close()
    return closed_after


def half_close(build_dir):
    """Three 256 KiB messages from behind a small receive buffer, then a half-close: every answer
    must arrive before the end of file."""
    server = echo_server(build_dir)
    try:
        peer = connect(server.port, receive_buffer=4096)
        sent = b"".join(framed(bytes([ord("a") + i]) * (256 * 1024)) for i in range(3))
        peer.sendall(sent)
        peer.shutdown(socket.SHUT_WR)
        peer.settimeout(30)
        received = b""
        started = time.monotonic()
        while True:
            chunk = peer.recv(4096)
            if not chunk:
                break
            received += chunk
            # A slow link: a little at a time.
            time.sleep(0.0005)
        peer.close()
        print("half-close: sent %d bytes, received %d back in %.2f s, %s"
              % (len(sent), len(received), time.monotonic() - started,
                 "identical" if received == sent else "DIFFERENT"))
        return received == sent
    finally:
        server.discard()


def reset(build_dir):
    """2,000 messages, then a reset before reading any answer: one close, a few log lines, and
    the server goes on answering others."""
    server = echo_server(build_dir)
    try:
        peer = connect(server.port)
        peer.sendall(b"".join(framed(b"message %d" % i) for i in range(2000)))
        peer.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        peer.close()
        time.sleep(1)
        answered_after = echo_once(server.port)
        server.stop()
        # What the reset and the next client wrote: the lines from the network manager, for it
        # is the only writer in between.
        lines = [line for line in server.log_lines() if b"NetworkManager::" in line
                 and b"Listening" not in line]
        errors = [line for line in lines if b"Error" in line]
        print("reset: %d network log lines (%d bytes), %d with Error; next client %s"
              % (len(lines), sum(len(line) + 1 for line in lines), len(errors),
                 "answered in %.3f s" % answered_after if answered_after else "NOT ANSWERED"))
        for line in lines:
            print("reset:   %s" % line.decode(errors="replace"))
        return len(errors) <= 2 and answered_after is not None
    finally:
        server.discard()


def flood(build_dir):
    """500 connects beyond a limit of one: all refused at once, and the player waiting behind the
    flood is served as soon as the slot is free."""
    server = echo_server(build_dir, max_sockets=1, frame_time=33)
    try:
        holder = connect(server.port)
        holder.sendall(framed(b"mine"))
        holder.settimeout(10)
        holder.recv(64)
        started = time.monotonic()
        flooders = [connect(server.port) for _ in range(500)]
        connected_in = time.monotonic() - started
        closed_after = until_closed(flooders, 30)
        refused = [t for t in closed_after if t is not None]
        holder.close()
        time.sleep(0.1)
        answered_after = echo_once(server.port)
        for flooder in flooders:
            flooder.close()
        print("flood: 500 connected in %.3f s, %d refused, the last %.3f s after the first "
              "connect began; next player %s"
              % (connected_in, len(refused), max(refused) if refused else float("nan"),
                 "answered in %.3f s" % answered_after if answered_after else "NOT ANSWERED"))
        return len(refused) == 500 and answered_after is not None
    finally:
        server.discard()


def silent(build_dir):
    """64 sockets that never send, against an idle limit of 1 s: each is closed after about a
    second, and the slots are free again."""
    server = echo_server(build_dir, max_sockets=64, network_idle_timeout=1)
    try:
        peers = [connect(server.port) for _ in range(64)]
        closed_after = until_closed(peers, 10)
        closed = [t for t in closed_after if t is not None]
        answered_after = echo_once(server.port)
        for peer in peers:
            peer.close()
        server.stop()
        idle_lines = [line for line in server.log_lines() if b"sent nothing for" in line]
        summaries = [line for line in idle_lines if b"left out" in line]
        print("silent: %d of 64 closed, after %.2f to %.2f s; %d idle log lines and %d saying "
              "how many more were left out; next client %s"
              % (len(closed), min(closed) if closed else float("nan"),
                 max(closed) if closed else float("nan"), len(idle_lines) - len(summaries),
                 len(summaries),
                 "answered in %.3f s" % answered_after if answered_after else "NOT ANSWERED"))
        return len(closed) == 64 and answered_after is not None
    finally:
        server.discard()


def chat_line(build_dir):
    """A chat line holding a line feed and a NUL: the chat server's log shows it on one line,
    escaped, and whole."""
    server = chat_server(build_dir)
    try:
        peer = connect(server.port)
        peer.sendall(framed(b"peer: one\nforged log line\0after the nul"))
        time.sleep(1)
        peer.close()
        time.sleep(0.5)
        lines = [line for line in server.log_lines() if b"Chat: peer" in line]
        for line in lines:
            print("chat-line: logged %r" % line)
        expected = b"Chat: peer: one\\nforged log line\\0after the nul"
        return len(lines) == 1 and lines[0].endswith(expected)
    finally:
        server.discard()


ROWS = {"half-close": half_close, "reset": reset, "flood": flood, "silent": silent,
        "chat-line": chat_line}


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build_dir = os.path.abspath(sys.argv[1])
    names = sys.argv[2:] or list(ROWS)
    failed = [name for name in names if not ROWS[name](build_dir)]
    if failed:
        print("not as promised: " + " ".join(failed))
        return 1
    print("every row as promised")
    return 0


if __name__ == "__main__":
    sys.exit(main())
