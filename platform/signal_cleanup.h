// Temporary files that must not outlive the process: a tool ended by
// SIGINT, SIGTERM or SIGHUP removes them before it dies of the signal, so
// only the old or the new file stays under the real name.
#ifndef VORLA_PLATFORM_SIGNAL_CLEANUP_H_
#define VORLA_PLATFORM_SIGNAL_CLEANUP_H_

#include <string>

namespace vorla {

// Notes a temporary file (an absolute path, or relative to the working
// folder, which no tool changes) and makes sure the signals are caught.
void holdTemporaryFile(const std::string& path);
void releaseTemporaryFile(const std::string& path);
// Removes every held file. Safe inside a signal handler; a handler of the
// process's own (the editor's, the one-key reader's) calls it before it
// lets the signal end the process.
void removeTemporaryFiles();

// For a process that must put something right before a signal ends it
// (the editor gives the terminal back): SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGABRT, SIGSEGV, SIGBUS and SIGFPE run `restore` (it must be safe in a
// signal handler), remove the held files, and end the process as the
// signal would have. releaseFatalSignals() puts the earlier handlers back.
void catchFatalSignals(void (*restore)());
void releaseFatalSignals();

}  // namespace vorla

#endif  // VORLA_PLATFORM_SIGNAL_CLEANUP_H_
