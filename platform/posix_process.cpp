/*
 * Gives the process facts on POSIX: arguments copied from argv, variables through getenv, the
 * working folder through getcwd, and the process id.
 */
#include <unistd.h>

#include <cstdlib>

#include "platform/process.h"

namespace vorla {

std::vector<std::string> commandArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

bool environmentVariable(const char* name, std::string* value) {
  const char* text = std::getenv(name);
  if (!text) return false;
  *value = text;
  return true;
}

std::string workingFolder() {
  char cwd[4096];
  return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

// A path that starts with '/' is kept. Any other is joined to the working folder, so "a.txt" in
// /tmp becomes /tmp/a.txt, and it stays relative when the folder cannot be had.
std::string absoluteHostPath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::string cwd = workingFolder();
  return cwd.empty() ? path : cwd + "/" + path;
}

unsigned long processId() { return static_cast<unsigned long>(::getpid()); }

}  // namespace vorla
