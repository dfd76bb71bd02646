// The pieces of the process that the C library already gives alike on
// every host.
#include <cstdio>
#include <cstdlib>

#include "platform/process.h"

namespace vorla {

void atProcessExit(void (*hook)()) { std::atexit(hook); }

void abortWithMessage(const char* why) {
  std::fputs(why, stderr);
  std::fputs("\n", stderr);
  std::abort();
}

}  // namespace vorla
