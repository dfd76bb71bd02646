// The pieces of the running process that differ between hosts: its
// arguments and environment as the host's bytes, its working folder and id.
#ifndef VORLA_PLATFORM_PROCESS_H_
#define VORLA_PLATFORM_PROCESS_H_

#include <string>
#include <vector>

namespace vorla {

// argv[0] onward. On Windows the wide command line in UTF-8, so a folder
// named outside the ANSI code page still reaches the tool whole.
std::vector<std::string> commandArguments(int argc, char** argv);
// The variable's value, or false when it is not set.
bool environmentVariable(const char* name, std::string* value);
// The working folder as a host path; empty when it cannot be had.
std::string workingFolder();
// The host path made absolute against the working folder.
std::string absoluteHostPath(const std::string& path);
// Tells apart the temporary files of processes that run at the same time.
unsigned long processId();
// Runs `hook` when the process ends normally (after main, or at exit()).
void atProcessExit(void (*hook)());
// Writes `why` on standard error and ends the process at once, as a
// failed assertion does: for a state that must never go on.
[[noreturn]] void abortWithMessage(const char* why);

}  // namespace vorla

#endif  // VORLA_PLATFORM_PROCESS_H_
