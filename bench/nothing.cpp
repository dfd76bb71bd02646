// The floor of starting a process: a program built and linked like the
// tools (the C++ run-time library is loaded) that does nothing at all.
#include <cstddef>
#include <vector>

int main(int argc, char**) {
  std::vector<int> loaded(static_cast<std::size_t>(argc));  // keeps libstdc++ linked
  return loaded.size() > 1000 ? 1 : 0;
}
