// Arbitrary bytes as each file of the CD-ROM tools in turn: configuration,
// disc list, path list, status template, disc index. Byte 0 picks the file
// and the disc VORLA-TEST asks for; the readers and the path list rewrite
// also take the bytes directly.
#include <cstdint>
#include <string>
#include <vector>

#include "cdrom/cdrom_config.h"
#include "core/index_format.h"
#include "cdrom/rset_tool.h"
#include "cdrom/status_tool.h"
#include "fuzz/fuzz_host.h"

namespace {

using namespace vorla;

// An index of two records and two paths.
std::string discIndex() {
  std::string bytes(kHeaderSize, '\0');
  bytes[0] = 2;
  for (int i = 2; i < 54; i += 2) bytes[static_cast<size_t>(i)] = 2;
  bytes += std::string("A       ZIP\0\0", 13) + std::string("B       ZIP\1\0", 13);
  for (const char* path : {"X:\\ONE\\", "X:\\TWO\\"}) {
    std::string p(path);
    bytes += p + std::string(kPathEntrySize - p.size(), '\0');
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t pick = data[0];
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  CdromConfig config = parseCdromConfig(bytes);
  if (config.pathLists.size() > 32768) __builtin_trap();  // N is a signed 16-bit number
  {
    DiscList discs(bytes);
    for (int i = 0; i < 200 && i <= discs.count(); ++i) discs.next();
    discs.skipLines(pick);
    discs.next();
  }
  std::vector<DiscState> states = {{"C:\\CD\\ONE.IDX", 2}, {"C:\\CD\\TWO.IDX", 0},
                                   {"C:\\CD\\GONE.IDX", -1}};
  for (int list = 0; list < 3; ++list)
    rewritePathList(bytes, states, static_cast<IndexPlacement>(pick % 3), list);

  // The board: C: the disk, D: an empty drive, E: a drive with disc two.
  FuzzHost board("", "C=/c;D=/d;E=/e");
  board.fs.addFile("/e/TWO/DISC.TWO", "");
  board.fs.addFile("/c/CD/ONE.IDX", discIndex());
  board.fs.addFile("/c/CD/TWO.IDX", discIndex());
  board.fs.addFile("/c/PCB/CDROM.CFG",
                   "C:\\PCB\\DISCS.LST\r\nC:\\PCB\\ONLINE.TPL\r\nC:\\PCB\\OFFLINE.TPL\r\n"
                   "A\r\nC:\\PCB\\PATHS.LST\r\n1\r\nC:\\PCB\\PATHS2.LST\r\n");
  board.fs.addFile("/c/PCB/DISCS.LST",
                   "2,DEF\r\nDISC ONE,C:\\CD\\ONE.IDX,ONE\\DISC.ONE\r\n"
                   "DISC TWO,C:\\CD\\TWO.IDX,TWO\\DISC.TWO\r\n");
  board.fs.addFile("/c/PCB/PATHS.LST", "C:\\PCB\\MAIN.IDX\r\nC:\\CD\\ONE.IDX\r\n");
  board.fs.addFile("/c/PCB/ONLINE.TPL", "@CDROM@ is here, @CDROM@!\r\n");
  board.fs.addFile("/c/PCB/OFFLINE.TPL", "Sorry, @CDROM@ is out.\r\n");
  static const char* const kFiles[] = {"/c/PCB/CDROM.CFG", "/c/PCB/DISCS.LST",
                                       "/c/PCB/PATHS.LST", "/c/PCB/ONLINE.TPL",
                                       "/c/CD/TWO.IDX"};
  const char* target = kFiles[pick % 5];
  board.fs.addFile(target, bytes);

  static const char* const kDiscs[] = {"", " 0", " 1", " 2", " 3", " -1", " 40000", " X"};
  runStatus(board.host, std::string("C:\\PCB\\CDROM C:\\STATUS.TXT") + kDiscs[(pick >> 3) % 8] +
                          ((pick & 64) ? "" : " /Q"));
  runRset(board.host, (pick & 128) ? "C:\\PCB\\CDROM" : "C:\\PCB\\CDROM /Q");
  // The disc indexes are stamped in place, never grown or cut.
  if (pick % 5 == 4 && board.fs.contents("/c/CD/TWO.IDX").size() != bytes.size())
    __builtin_trap();
  return 0;
}
