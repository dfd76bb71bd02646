// Arbitrary index bytes through both duplicate scans, exact and close
// match, kill mode and the common index; arbitrary names through
// isCloseMatch and arbitrary lines through the report-line reader.
// Byte 0 picks the switches, bytes 1 and 2 where index 1 ends and index 2
// begins (one-index mode when index 2 is empty).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/index_format.h"
#include "core/text_file.h"
#include "core/close_match.h"
#include "dups/dups_tool.h"
#include "core/report_line.h"
#include "fuzz/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vorla;
  if (size < 3) return 0;
  const uint8_t pick = data[0];
  const size_t split = std::min<size_t>(size - 3, size_t{data[1]} | size_t{data[2]} << 8);
  std::string index1(reinterpret_cast<const char*>(data + 3), split);
  std::string index2(reinterpret_cast<const char*>(data + 3 + split), size - 3 - split);

  // Every 11 bytes as a stored name, each against the next and itself.
  std::string all(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0; at + 2 * kPackedNameSize <= size; at += kPackedNameSize) {
    PackedName x, y;
    std::memcpy(x.data(), data + at, kPackedNameSize);
    std::memcpy(y.data(), data + at + kPackedNameSize, kPackedNameSize);
    isCloseMatch(x, y);
    if (!isCloseMatch(x, x)) __builtin_trap();
  }
  for (const std::string& line : splitTextLines(all)) {
    ReportLineFields fields;
    if (readLabelledLine(line, &fields) && fields.path.size() > kReportPathWidth)
      __builtin_trap();
  }

  std::string tail = "C:\\ONE";
  if (!index2.empty()) tail += " C:\\TWO";
  if (pick & 1) tail += " C:\\COMMON";
  if (!(pick & 16)) tail += " /Q";
  if (pick & 2) tail += " /C";
  if (pick & 1) tail += " /I";
  static const char* const kKill[] = {"", " /K", " /K2", " /K3"};
  tail += kKill[(pick >> 2) & 3];

  // Kill answers: yes, no, then Esc; files the records may name.
  FuzzHost run("YNYYN\x1b");
  run.fs.addFile("/c/ONE.IDX", index1);
  if (!index2.empty()) run.fs.addFile("/c/TWO.IDX", index2);
  run.fs.addFile("/c/A.ZIP", "a");
  run.fs.addFile("/c/FILES/A.ZIP", "ab");
  runDups(run.host, tail);

  // A common index is whole: header, counted records, whole path records.
  if (run.fs.kindOf("/c/COMMON.IDX") == EntryKind::kFile) {
    std::string common = run.fs.contents("/c/COMMON.IDX");
    if (common.size() < kHeaderSize) __builtin_trap();
    IndexHeader header = decodeHeader(reinterpret_cast<const uint8_t*>(common.data()));
    size_t records = size_t{kFileEntrySize} * header.count;
    if (common.size() < kHeaderSize + records ||
        (common.size() - kHeaderSize - records) % kPathEntrySize != 0)
      __builtin_trap();
  }
  return 0;
}
