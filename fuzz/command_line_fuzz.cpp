// Arbitrary command tails through the frame's parsing and every tool, each
// on a small board of its own in memory.
#include <cstdint>
#include <string>

#include "core/command_line.h"
#include "cdrom/rset_tool.h"
#include "cdrom/status_tool.h"
#include "core/console_format.h"
#include "core/file_mask.h"
#include "dirs/dirs_tool.h"
#include "driv/driv_tool.h"
#include "dups/dups_tool.h"
#include "fuzz/fuzz_host.h"
#include "list/list_tool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorla;
  std::string tail(reinterpret_cast<const char*>(data), size);

  // The trap below demands that removing /Q and /R: leave the tail's length unchanged, whatever
  // the fuzzed text holds.
  CommandLine line = makeCommandLine(tail);
  size_t length = line.text.size();
  removeSwitch(line, "/Q");
  removeSwitch(line, "/R:");
  if (line.text.size() != length) __builtin_trap();
  // Eight words are taken whatever the tail holds; each gets the IDX default and must pack to a
  // 12-character display, and numericValue is called only for its parsing, its result unused.
  for (int i = 0; i < 8; ++i) {
    std::string word = nextWord(line);
    addDefaultExtension(word, "IDX");
    FileMask mask = packFileMask(word);
    if (mask.display.size() != 12) __builtin_trap();
    numericValue(word);
  }

  // Built once: a count of 1, each of the 26 letter-start words at bytes 2 to 52 set to 1, one
  // README.TXT record on path 0, and one path padded to 64 bytes.
  static const std::string kIndex = [] {
    std::string bytes(128, '\0');
    bytes[0] = 1;
    for (int i = 2; i < 54; i += 2) bytes[i] = 1;
    bytes += std::string("README  TXT\0\0", 13);
    bytes += std::string("C:\\FILES\\") + std::string(55, '\0');
    return bytes;
  }();
  using Tool = int (*)(Host&, const std::string&);
  // Each tool gets a fresh board, so no tool sees another's writes; its exit status is ignored.
  for (Tool tool : {runList, runDriv, runDups, runRset, runStatus, runDirs}) {
    FuzzHost board("YN\x1b");
    board.fs.addFile("/c/MAIN.IDX", kIndex);
    board.fs.addFile("/c/TWO.IDX", kIndex);
    board.fs.addFile("/c/README.TXT", "read me");
    board.fs.addFile("/c/FILES.DIR", "README.TXT       7  01-27-94  Read me\r\nGONE.ZIP  1  01-01-94  x\r\n");
    board.fs.addFile("/c/LIST.LST", "C:\\MAIN,C:\\FILES.DIR\r\n");
    board.fs.addFile("/c/CDROM.CFG", "C:\\DISCS.LST\r\nC:\\ON.TPL\r\nC:\\OFF.TPL\r\nY\r\nC:\\PATHS.LST\r\n0\r\n");
    board.fs.addFile("/c/DISCS.LST", "1,CD\r\nDISC,C:\\TWO.IDX,README.TXT\r\n");
    board.fs.addFile("/c/PATHS.LST", "%C:\\MAIN.IDX\r\n");
    board.fs.addFile("/c/ON.TPL", "@CDROM@ on\r\n");
    board.fs.addFile("/c/OFF.TPL", "@CDROM@ off\r\n");
    tool(board.host, tail);
  }
  return 0;
}
