/*
 * Keeps up to eight temporary paths in fixed static slots and unlinks them when a signal ends the
 * process. The first holdTemporaryFile installs a handler for SIGINT, SIGTERM and SIGHUP wherever
 * the default action still stands. That handler unlinks every held path, resets the default and
 * raises the signal again, so the process dies of it. catchFatalSignals takes over eight signals
 * instead, saving the earlier actions for releaseFatalSignals, and runs the restore hook before
 * the unlinking.
 */
#include "platform/signal_cleanup.h"

#include <signal.h>
#include <string.h>
#include <unistd.h>

namespace vorla {
namespace {

// Fixed slots: a signal handler may neither allocate nor take a lock.
constexpr int kSlots = 8;
constexpr size_t kPathMax = 4096;
char gPaths[kSlots][kPathMax];
// A slot is in use while its flag is nonzero; the path is copied before the flag is set, so a
// handler never reads a half-copied path.
volatile sig_atomic_t gHeld[kSlots];
bool gInstalled = false;

void onEndingSignal(int sig) {
  removeTemporaryFiles();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void installOnce() {
  if (gInstalled) return;
  gInstalled = true;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old = {};
    ::sigaction(sig, nullptr, &old);
    // A signal ignored by the caller (nohup) stays ignored, and a handler
    // of the process's own stays: it calls removeTemporaryFiles itself.
    if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
    struct sigaction action = {};
    action.sa_handler = onEndingSignal;
    ::sigaction(sig, &action, nullptr);
  }
}

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT,
                                 SIGABRT, SIGSEGV, SIGBUS, SIGFPE};
struct sigaction gOldActions[sizeof kFatalSignals / sizeof kFatalSignals[0]];
void (*volatile gRestore)() = nullptr;

void onFatalSignal(int sig) {
  if (gRestore) gRestore();
  removeTemporaryFiles();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

void catchFatalSignals(void (*restore)()) {
  gRestore = restore;
  for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i) {
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(kFatalSignals[i], &action, &gOldActions[i]);
  }
}

void releaseFatalSignals() {
  for (size_t i = 0; i < sizeof kFatalSignals / sizeof kFatalSignals[0]; ++i)
    ::sigaction(kFatalSignals[i], &gOldActions[i], nullptr);
}

void holdTemporaryFile(const std::string& path) {
  // An empty path, one too long for a slot, or any path arriving when all eight slots are held is
  // not noted.
  if (path.empty() || path.size() >= kPathMax) return;
  installOnce();
  for (int i = 0; i < kSlots; ++i) {
    if (gHeld[i]) continue;
    memcpy(gPaths[i], path.c_str(), path.size() + 1);
    gHeld[i] = 1;
    return;
  }
}

void releaseTemporaryFile(const std::string& path) {
  for (int i = 0; i < kSlots; ++i)
    if (gHeld[i] && path == gPaths[i]) {
      gHeld[i] = 0;
      return;
    }
}

void removeTemporaryFiles() {
  for (int i = 0; i < kSlots; ++i)
    if (gHeld[i]) {
      ::unlink(gPaths[i]);
      gHeld[i] = 0;
    }
}

}  // namespace vorla
