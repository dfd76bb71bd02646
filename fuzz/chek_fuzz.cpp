// Arbitrary and mangled index bytes through VORLA-CHEK: the check, then the
// repair. Byte 0 picks /F (against a small board in memory) and whether
// the index is mangled further (a count, a letter start or a byte set by
// bytes 1 to 3). A repair keeps the old index byte for byte in the BAK, and
// the repaired index checks clean but for the problems the repair said it
// could not mend.
#include <cstdint>
#include <string>

#include "chek/chek_tool.h"
#include "fuzz/fuzz_host.h"

namespace {

using namespace vorla;

// The number in "N problems found." (0 for "No problems found."), or -1.
long problemsIn(const std::string& out) {
  size_t at = out.find(" problem");
  if (out.compare(0, 3, "No ") == 0 || out.find("\nNo problems found.") != std::string::npos)
    return 0;
  if (at == std::string::npos) return -1;
  size_t start = out.rfind('\n', at);
  start = start == std::string::npos ? 0 : start + 1;
  std::string digits;
  for (size_t i = start; i < at; ++i)
    if (out[i] != ',') digits += out[i];
  return std::stol(digits);
}

void addBoard(FuzzHost& run) {
  run.fs.addFile("/c/files/arj.exe", "");
  run.fs.addFile("/c/files/README", "");
  run.fs.addFile("/c/FILES/DOOM.ZIP", "");
  run.fs.addDirectory("/c/cd");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint8_t pick = data[0];
  std::string index(reinterpret_cast<const char*>(data + 4), size - 4);
  if ((pick & 2) && index.size() >= 128) {
    size_t at = (pick & 4) ? data[1] % 54 : 128 + (data[1] | size_t{data[2]} << 8) % (index.size() - 127);
    if (at < index.size()) index[at] = static_cast<char>(data[3]);
  }
  const bool disk = pick & 1;
  const std::string tail = disk ? "C:\\MAIN /Q /F" : "C:\\MAIN /Q";

  FuzzHost run;
  if (disk) addBoard(run);
  run.fs.addFile("/c/MAIN.IDX", index);
  int status = runChek(run.host, tail);
  long found = problemsIn(run.console.out);
  if (found < 0 || (status == kExitOk) != (found == 0) ||
      (status != kExitOk && status != kExitProblems))
    __builtin_trap();

  run.console.out.clear();
  status = runChek(run.host, tail + " /R");
  if (status != kExitOk && status != kExitProblems) __builtin_trap();
  const std::string& out = run.console.out;
  if (out.find("Repaired index written") == std::string::npos) {
    if (run.fs.exists("/c/MAIN.BAK") || run.fs.contents("/c/MAIN.IDX") != index) __builtin_trap();
    return 0;
  }
  if (run.fs.contents("/c/MAIN.BAK") != index) __builtin_trap();
  long left = 0;
  size_t leftAt = out.find(" left that a repair cannot mend.");
  if (leftAt != std::string::npos) {
    size_t start = out.rfind('\n', leftAt) + 1;
    left = std::stol(out.substr(start, out.find(' ', start) - start));
  }
  if ((status == kExitOk) != (left == 0)) __builtin_trap();
  run.console.out.clear();
  int after = runChek(run.host, tail);
  if (problemsIn(run.console.out) != left || (after == kExitOk) != (left == 0)) __builtin_trap();
  return 0;
}
