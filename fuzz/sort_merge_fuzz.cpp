// Arbitrary index bytes through the sorter and the merger. Byte 0 picks
// the switches, bytes 1 and 2 where index 1 ends; index 1 is sorted, and
// both are merged into a third. A sorted index keeps its header and its
// path table and holds the same records in order; a refused one is left
// as it was. A merge output, when it appears, is whole and counts the
// records of both inputs.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/index_format.h"
#include "fuzz/fuzz_host.h"
#include "merge/merge_tool.h"
#include "sort/sort_tool.h"

namespace {

using namespace vorla;

uint32_t headerCount(const std::string& bytes) {
  if (bytes.size() < 2) return 0;
  return static_cast<uint8_t>(bytes[0]) | uint32_t{static_cast<uint8_t>(bytes[1])} << 8;
}

std::vector<std::string> recordBytes(const std::string& index, uint32_t count) {
  std::vector<std::string> records;
  for (uint32_t k = 0; k < count; ++k)
    records.push_back(index.substr(recordOffset(k), kFileEntrySize));
  return records;
}

void checkSort(const std::string& before, bool quiet) {
  FuzzHost run;
  run.fs.addFile("/c/ONE.IDX", before);
  int status = runSort(run.host, quiet ? "C:\\ONE /Q" : "C:\\ONE");
  std::string after = run.fs.contents("/c/ONE.IDX");
  if (status != kExitOk) {
    if (after != before) __builtin_trap();
    return;
  }
  uint32_t count = headerCount(before);
  uint64_t table = pathTableOffset(count);
  if (after.size() != before.size() || before.size() < table) __builtin_trap();
  if (after.compare(0, kHeaderSize, before, 0, kHeaderSize) != 0) __builtin_trap();
  if (after.compare(table, std::string::npos, before, table, std::string::npos) != 0)
    __builtin_trap();
  std::vector<std::string> was = recordBytes(before, count);
  std::vector<std::string> now = recordBytes(after, count);
  for (size_t k = 1; k < now.size(); ++k) {
    FileEntry a = decodeFileEntry(reinterpret_cast<const uint8_t*>(now[k - 1].data()));
    FileEntry b = decodeFileEntry(reinterpret_cast<const uint8_t*>(now[k].data()));
    if (recordLess(b, a)) __builtin_trap();
  }
  std::sort(was.begin(), was.end());
  std::sort(now.begin(), now.end());
  if (was != now) __builtin_trap();
}

uint64_t pathsIn(const std::string& index) {
  uint64_t front = pathTableOffset(headerCount(index));
  return index.size() < front ? 0 : (index.size() - front) / kPathEntrySize;
}

void checkMerge(const std::string& one, const std::string& two, uint8_t pick) {
  FuzzHost run("Y");
  run.fs.addFile("/c/ONE.IDX", one);
  run.fs.addFile("/c/TWO.IDX", two);
  if (pick & 4) run.fs.addFile("/c/OUT.IDX", "old");
  std::string tail = "C:\\ONE C:\\TWO C:\\OUT";
  if (pick & 2) tail += " /Q";
  if (pick & 8) tail += " /L";
  int status = runMerg(run.host, tail);
  if (run.fs.contents("/c/ONE.IDX") != one || run.fs.contents("/c/TWO.IDX") != two)
    __builtin_trap();
  if (run.fs.kindOf("/c/OUT.IDX") != EntryKind::kFile) return;
  std::string out = run.fs.contents("/c/OUT.IDX");
  if (status != kExitOk) {
    if ((pick & 4) && out == "old") return;
    __builtin_trap();  // a failed merge leaves no half-made output
  }
  uint32_t count = headerCount(one) + headerCount(two);
  if (headerCount(out) != count) __builtin_trap();
  if (out.size() != pathTableOffset(count) + (pathsIn(one) + pathsIn(two)) * kPathEntrySize)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t pick = data[0];
  const size_t split = std::min<size_t>(size - 3, size_t{data[1]} | size_t{data[2]} << 8);
  std::string one(reinterpret_cast<const char*>(data + 3), split);
  std::string two(reinterpret_cast<const char*>(data + 3 + split), size - 3 - split);
  checkSort(one, pick & 1);
  checkSort(two, true);
  checkMerge(one, two, pick);
  return 0;
}
