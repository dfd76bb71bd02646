// Arbitrary index and listing bytes through VORLA-DIRS: the line kinds, the
// key of a file line, the names an index holds and the stripping of a
// listing, alone and as a whole run. Byte 0 picks the switches and lists,
// bytes 1 and 2 where the index ends and the listing begins.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/index_format.h"
#include "core/text_file.h"
#include "dirs/dir_listing.h"
#include "dirs/dirs_tool.h"
#include "dirs/held_names.h"
#include "dirs/listing_stripper.h"
#include "fuzz/fuzz_host.h"

using namespace vorla;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t pick = data[0];
  const size_t split = std::min<size_t>(size - 3, size_t{data[1]} | size_t{data[2]} << 8);
  std::string indexBytes(reinterpret_cast<const char*>(data + 3), split);
  std::string listing(reinterpret_cast<const char*>(data + 3 + split), size - 3 - split);

  // Every name of every record below the count that lies whole in the
  // file is held, in whatever order the records stand.
  FuzzHost load;
  load.fs.addFile("/c/MAIN.IDX", indexBytes);
  HeldNames held;
  std::string indexName;
  Failure failure;
  if (!addIndexByName(load.host, "C:\\MAIN", &held, &indexName, &failure))
    __builtin_trap();
  uint32_t count = indexBytes.size() < 2 ? 0 : uint32_t{uint8_t(indexBytes[0])} |
                                                    uint32_t{uint8_t(indexBytes[1])} << 8;
  for (uint32_t k = 0; k < count && kHeaderSize + (k + 1) * kFileEntrySize <= indexBytes.size();
       ++k) {
    PackedName n;
    std::memcpy(n.data(), indexBytes.data() + kHeaderSize + k * kFileEntrySize, kPackedNameSize);
    if (!held.holds(n)) __builtin_trap();
  }

  // Each line of the listing goes to one side or the other, whole.
  std::vector<std::string> lines = splitTextLines(listing);
  size_t expected = 0;
  for (const std::string& line : lines) {
    expected += line.size() + 2;
    if (classifyLine(line) == LineKind::kFileLine) held.holds(fileLineKey(line));
  }
  StrippedListing stripped = stripListing(listing, held);
  if (stripped.kept.size() + stripped.missing.size() != expected) __builtin_trap();

  FuzzHost run;
  run.fs.addFile("/c/MAIN.IDX", indexBytes);
  run.fs.addFile("/c/FILES.DIR", listing);
  run.fs.addFile("/c/INDEXES.LST", "C:\\MAIN\r\nC:\\GONE.IDX\r\n\r\nC:\\MAIN.IDX");
  run.fs.addFile("/c/DIRS.LST", "C:\\FILES.DIR,C:\\FILES.DIR");
  std::string tail = (pick & 1) ? "@C:\\INDEXES.LST" : "C:\\MAIN";
  tail += (pick & 2) ? " @C:\\DIRS.LST" : " C:\\FILES.DIR";
  if (!(pick & 4)) tail += " /Q";
  if (pick & 8) tail += " /M";
  if (pick & 16) tail += " /B";
  runDirs(run.host, tail);
  return 0;
}
