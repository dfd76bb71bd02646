// Arbitrary path lists through VORLA-MAKE over a small board in memory:
// whatever the lines say, no folder resolves outside the drives, and the
// index written is well formed (records in order, letter starts that match
// them, every path number in the table, every path a DOS path that fits).
// Byte 0 picks the switches.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/index_file.h"
#include "core/text_file.h"
#include "fuzz/fuzz_host.h"
#include "make/listed_folder.h"
#include "make/make_tool.h"

namespace {

using namespace vorla;

void check(bool ok) {
  if (!ok) std::abort();
}

void checkIndex(const std::string& bytes) {
  check(bytes.size() >= kHeaderSize);
  const uint8_t* raw = reinterpret_cast<const uint8_t*>(bytes.data());
  IndexHeader header = decodeHeader(raw);
  int32_t pathCount = pathCountFor(bytes.size(), header.count);
  check(bytes.size() >= pathTableOffset(header.count) &&
        (bytes.size() - pathTableOffset(header.count)) % kPathEntrySize == 0);
  std::vector<FileEntry> records;
  std::array<uint32_t, kGroupCount> sizes{};
  for (uint32_t k = 0; k < header.count; ++k) {
    records.push_back(decodeFileEntry(raw + recordOffset(k)));
    check(records.back().pathNumber < pathCount);
    check(k == 0 || !recordLess(records[k], records[k - 1]));
    ++sizes[letterIndex(records.back().name[0])];
  }
  check(header.letterStarts == letterStartsFromGroupSizes(sizes));
  for (int32_t p = 0; p < pathCount; ++p) {
    std::string path = pathText(pathEntryFrom(bytes.substr(pathTableOffset(header.count) +
                                                           size_t{kPathEntrySize} * p,
                                                           kPathEntrySize)));
    check(path.size() >= 3 && path.size() <= 63 && path[1] == ':' && path.back() == '\\');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  std::string list(reinterpret_cast<const char*>(data + 1), size - 1);
  FuzzHost f({}, "C=/c;D=/c/cd");
  f.fs.addFile("/c/files/readme.txt", "x");
  f.fs.addFile("/c/files/README.TXT", "x");
  f.fs.addFile("/c/files/Long Name.zip", "x");
  f.fs.addFile("/c/files/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r/s/t/u/v/w/x/y/z/deep.zip", "x");
  f.fs.addFile("/c/cd/games/doom.zip", "x");
  f.fs.addFile("/outside/secret.txt", "x");
  f.fs.addFile("/c/LIST", list);
  f.fs.workingDir = "/c/files";

  for (const std::string& line : splitTextLines(list)) {
    ListedFolder folder;
    SystemError err;
    if (resolveListedFolder(f.host, line, &folder, &err))
      check(folder.hostPath == "/c" || folder.hostPath.rfind("/c/", 0) == 0);
  }
  std::string tail = "C:\\LIST C:\\MAIN";
  if (data[0] & 1) tail += " /S";
  if (data[0] & 2) tail += " /Q";
  int status = runMake(f.host, tail);
  check(status == kExitOk || status == kExitFailure);
  if (status == kExitOk) checkIndex(f.fs.contents("/c/MAIN.IDX"));
  return 0;
}
