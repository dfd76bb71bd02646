// Arbitrary index bytes through the lister (summary and scan) and the
// drive-letter setter. The first byte picks the mask and the range.
#include <cstdint>
#include <string>

#include "driv/driv_tool.h"
#include "fuzz/fuzz_host.h"
#include "list/list_tool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorla;
  static const char* const kMasks[] = {"", "*.ZIP", "A*", "1STREAD", "Z?", ".X", "_*"};
  static const char* const kRanges[] = {"", "/R:1-3", "/R:0-40000", "/R:5-3"};
  if (size == 0) return 0;
  uint8_t pick = data[0];
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  FuzzHost list;
  list.fs.addFile("/c/MAIN.IDX", bytes);
  runList(list.host, std::string("C:\\MAIN ") + kMasks[pick % 7]);

  FuzzHost driv;
  driv.fs.addFile("/c/MAIN.IDX", bytes);
  runDriv(driv.host, std::string("C:\\MAIN D ") + kRanges[(pick >> 3) % 4]);
  std::string after = driv.fs.contents("/c/MAIN.IDX");
  if (after.size() != bytes.size()) __builtin_trap();  // never grows or shrinks
  return 0;
}
