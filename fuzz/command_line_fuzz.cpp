// Arbitrary command tails through the frame's parsing and both tools.
#include <cstdint>
#include <string>

#include "core/command_line.h"
#include "core/console_format.h"
#include "driv/driv_tool.h"
#include "fuzz/fuzz_host.h"
#include "list/list_tool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorla;
  std::string tail(reinterpret_cast<const char*>(data), size);

  CommandLine line = makeCommandLine(tail);
  size_t length = line.text.size();
  removeSwitch(line, "/Q");
  removeSwitch(line, "/R:");
  if (line.text.size() != length) __builtin_trap();
  for (int i = 0; i < 8; ++i) {
    std::string word = nextWord(line);
    addDefaultExtension(word, "IDX");
    FileMask mask = packFileMask(word);
    if (mask.display.size() != 12) __builtin_trap();
    numericValue(word);
  }

  static const std::string kIndex = [] {
    std::string bytes(128, '\0');
    bytes[0] = 1;
    for (int i = 2; i < 54; i += 2) bytes[i] = 1;
    bytes += std::string("README  TXT\0\0", 13);
    bytes += std::string("C:\\FILES\\") + std::string(55, '\0');
    return bytes;
  }();
  FuzzHost a;
  a.fs.addFile("/c/MAIN.IDX", kIndex);
  runList(a.host, tail);
  FuzzHost b;
  b.fs.addFile("/c/MAIN.IDX", kIndex);
  runDriv(b.host, tail);
  return 0;
}
