#include <errno.h>
#include <string.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/signal_cleanup.h"

namespace vorla {
namespace {

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t w = ::write(fd, bytes.data(), bytes.size());
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(w));
  }
  return true;
}

// Reads one byte from fd; -1 at end of input or on error.
int readByte(int fd) {
  unsigned char c;
  for (;;) {
    ssize_t r = ::read(fd, &c, 1);
    if (r == 1) return c;
    if (r < 0 && errno == EINTR) continue;
    return -1;
  }
}

bool byteWaiting(int fd, int milliseconds) {
  struct pollfd p = {fd, POLLIN, 0};
  return ::poll(&p, 1, milliseconds) > 0 && (p.revents & POLLIN);
}

struct termios savedTerminal;

// Ctrl-C or a hang-up while the terminal is raw: put it back, then die of
// the signal as usual.
void restoreAndRaise(int sig) {
  ::tcsetattr(0, TCSANOW, &savedTerminal);
  removeTemporaryFiles();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// One key from a terminal in raw mode; the terminal is restored at once,
// so no exit path can leave it raw.
int readTerminalKey() {
  struct termios saved;
  if (::tcgetattr(0, &saved) != 0) return readByte(0);
  savedTerminal = saved;
  const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  struct sigaction action = {}, old[4];
  action.sa_handler = restoreAndRaise;
  for (int i = 0; i < 4; ++i) ::sigaction(kSignals[i], &action, &old[i]);
  struct termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(0, TCSAFLUSH, &raw);
  int key = readByte(0);
  if (key == kEscKey && byteWaiting(0, 30)) {
    // An escape sequence: a cursor or function key, not Esc itself.
    while (byteWaiting(0, 5)) readByte(0);
    key = kFunctionKey;
  }
  ::tcsetattr(0, TCSANOW, &saved);
  for (int i = 0; i < 4; ++i) ::sigaction(kSignals[i], &old[i], nullptr);
  return key;
}

}  // namespace

StdConsole::StdConsole() = default;

StdConsole::~StdConsole() { flushOut(); }

void StdConsole::writeOut(std::string_view bytes) {
  constexpr size_t kBlock = 1u << 16;
  if (bytes.size() < kBlock) {
    pending_.append(bytes);
    if (pending_.size() >= kBlock) flushOut();
    return;
  }
  // A tool's own large block goes out as it is, not copied once more.
  flushOut();
  if (!writeAll(1, bytes) && outputOk_) {
    outputOk_ = false;
    outputError_ = strerror(errno);
  }
}

void StdConsole::writeErr(std::string_view bytes) {
  flushOut();
  writeAll(2, bytes);
}

void StdConsole::flushOut() {
  if (pending_.empty()) return;
  if (!writeAll(1, pending_) && outputOk_) {
    outputOk_ = false;
    outputError_ = strerror(errno);
  }
  pending_.clear();
}

int StdConsole::readKey() {
  flushOut();
  int key = ::isatty(0) ? readTerminalKey() : readByte(0);
  if (key == '\r' || key == '\n') return kEnterKey;
  return key;
}

bool StdConsole::stdoutIsTerminal() { return ::isatty(1) == 1; }

}  // namespace vorla
