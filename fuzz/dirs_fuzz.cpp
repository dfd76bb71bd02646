// Arbitrary index and listing bytes through VORLA-DIRS: the line kinds, the
// key of a file line, the search of an index and the stripping of a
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
#include "dirs/index_search.h"
#include "dirs/listing_stripper.h"
#include "fuzz/fuzz_host.h"

namespace {

using namespace vorla;

// A sound index of the given names: sorted, letter starts derived.
SearchIndex sortedIndexOf(std::vector<PackedName> names) {
  std::sort(names.begin(), names.end());
  std::array<uint32_t, kGroupCount> sizes{};
  for (const PackedName& n : names) ++sizes[letterIndex(n[0])];
  IndexHeader header;
  header.count = static_cast<uint16_t>(names.size());
  header.letterStarts = letterStartsFromGroupSizes(sizes);
  SearchIndex index;
  index.bounds = makeLetterBounds(header);
  for (const PackedName& n : names) {
    index.records.insert(index.records.end(), n.begin(), n.end());
    index.records.push_back(0);
    index.records.push_back(0);
  }
  return index;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t pick = data[0];
  const size_t split = std::min<size_t>(size - 3, size_t{data[1]} | size_t{data[2]} << 8);
  std::string indexBytes(reinterpret_cast<const char*>(data + 3), split);
  std::string listing(reinterpret_cast<const char*>(data + 3 + split), size - 3 - split);

  // In a sound index every name is found, in about log2(n) + 2 probes.
  std::vector<PackedName> names;
  for (size_t at = 0; at + kPackedNameSize <= indexBytes.size() && names.size() < kMaxFileCount;
       at += kPackedNameSize) {
    PackedName n;
    std::memcpy(n.data(), indexBytes.data() + at, kPackedNameSize);
    names.push_back(n);
  }
  SearchIndex sound = sortedIndexOf(names);
  for (const PackedName& n : names) {
    std::vector<uint32_t> probes;
    if (!searchIndex(sound, n, &probes) || probes.size() > 20) __builtin_trap();
  }

  // Each line of the listing goes to one side or the other, whole.
  std::vector<std::string> lines = splitTextLines(listing);
  size_t expected = 0;
  for (const std::string& line : lines) {
    expected += line.size() + 2;
    LineKind kind = classifyLine(line);
    if (kind == LineKind::kFileLine) {
      PackedName key = fileLineKey(line);
      std::vector<uint32_t> probes;
      searchIndex(sound, key, &probes);
      if (probes.size() > 20) __builtin_trap();
    }
  }
  StrippedListing stripped = stripListing(listing, {sound});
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
