#include "sort/sort_tool.h"

#include <algorithm>
#include <memory>
#include <new>

#include "core/command_line.h"
#include "core/console_format.h"
#include "core/index_check.h"
#include "core/record_sort.h"
#include "core/summary.h"

namespace vorla {

namespace {

constexpr std::string_view kHelp[] = {
    "VORLA-SORT - No Index File Specified!", "",
    "Syntax: VORLA-SORT indexname[.IDX]  [/Q]", "",
    "Where indexname[.IDX] is the name of the index file to sort.", "",
    "[/Q] supresses the header info from the output."};

// The size of one element of the work array, as the tool reports it.
constexpr int64_t kArrayElementSize = 16;
// The path table is copied through this much of the sorting's scratch
// where the records needed no sorting (and the scratch no touching).
constexpr size_t kCopyChunk = 1 << 18;

// Header and records in one read.
Failure readFront(File& index, const std::string& name, uint8_t* front, size_t size) {
  SystemError err;
  if (!readExactly(index, 0, front, size, &err)) return Failure::of("read", name, err);
  return Failure::none();
}

// The header as it was, the records in their new order (in the front
// block or in the scratch, where the sort left them), then the path table
// and whatever follows it byte for byte through `buffer`, under a
// temporary name that replaces the index only once all of it is written.
// The path table may pass through the scratch only once the records are out.
Failure writeSorted(Host& host, const ResolvedName& resolved, File& index,
                    const IndexInfo& info, const uint8_t* front, const uint8_t* records,
                    size_t frontSize, uint8_t* buffer, size_t bufferSize) {
  const std::string& name = resolved.name;
  SystemError err;
  ReplacementFile out(host);
  if (!out.begin(resolved, &err)) return Failure::of("write", name, err);
  auto write = [&](uint64_t at, const uint8_t* bytes, size_t n) {
    if (out.file().writeAt(at, bytes, n, &err)) return true;
    if (err.text.empty()) err.text = "write error";
    return false;
  };
  // One write where the records are still behind the header.
  const bool inFront = records == front + kHeaderSize;
  if (!write(0, front, inFront ? frontSize : kHeaderSize) ||
      (!inFront && !write(kHeaderSize, records, frontSize - kHeaderSize)))
    return Failure::of("write", name, err);
  for (uint64_t at = frontSize; at < info.fileLength;) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(bufferSize, info.fileLength - at));
    size_t got = 0;
    if (!index.readAt(at, buffer, want, &got, &err) || got == 0)
      return Failure::of("read", name, err.text.empty() ? SystemError{0, "file ended early"} : err);
    if (!write(at, buffer, got)) return Failure::of("write", name, err);
    at += got;
  }
  if (!out.commit(&err)) return Failure::of("write", name, err);
  return Failure::none();
}

}  // namespace

const ToolInfo kSortTool = {"VORLA-SORT", "Vorla-Sort Version 1.00   (12/01/92)",
                            "   Sort entries in a PCBoard 14.5(a) File Index", kHelp};

int runSort(Host& host, const std::string& tail) {
  auto [line, quiet] = startTool(host, kSortTool, tail);
  std::string indexName;
  if (!takeIndexName(line, &indexName)) return showHelp(host, kSortTool);
  ResolvedName resolved = resolveDosName(host, indexName);
  if (Failure f = findInput(host, resolved); f.failed()) return reportFailure(host, kSortTool, f);

  // Opened for writing too, although only read: an index the sysop made
  // read-only is refused, not replaced behind its back.
  SystemError err;
  std::unique_ptr<File> index = openFile(host, resolved, OpenMode::kReadWrite, &err);
  IndexSlot slot;
  slot.fileName = indexName;
  if (!index || !readIndexInfo(*index, &slot.info, &err))
    return reportFailure(host, kSortTool, Failure::of(index ? "read" : "open", indexName, err));
  if (Failure f = checkWholeIndex(slot.info, indexName, "sort", LetterStarts::kAnyOrder); f.failed())
    return reportFailure(host, kSortTool, f);

  uint32_t count = slot.info.header.count;
  host.printLine("Array Size: " + formatCount(count * kArrayElementSize, 8) + " Bytes.");
  host.endLine();
  // The records are sorted where they were read, with one scratch of
  // their size. Neither is zeroed: every byte is written before it is
  // read, and pages never touched cost nothing.
  const size_t frontSize = static_cast<size_t>(pathTableOffset(count));
  const size_t scratchSize = std::max(storedRecordBytes(count), kCopyChunk);
  std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[scratchSize]);
  auto front = std::make_unique_for_overwrite<uint8_t[]>(frontSize);
  if (!scratch) {
    host.printLine("Could not dimension array - not enough memory!");
    return kExitFailure;
  }
  printSummaryBlock(host, slot, quiet ? SummaryForm::kNone : SummaryForm::kFilesOnly);

  host.print("Reading File...");
  Failure failure = readFront(*index, indexName, front.get(), frontSize);
  if (!failure.failed()) {
    host.print("  Sorting Index...");
    uint8_t* records = front.get() + kHeaderSize;
    size_t copyChunk = kCopyChunk;
    if (!storedRecordsInOrder(records, count)) {
      records = sortStoredRecords(records, count, scratch.get());
      copyChunk = scratchSize;
    }
    host.print("  Writing File...");
    failure = writeSorted(host, resolved, *index, slot.info, front.get(), records,
                          frontSize, scratch.get(), copyChunk);
  }
  if (failure.failed()) {
    host.endLine();
    return reportFailure(host, kSortTool, failure);
  }
  host.printLine("  Done!");
  return kExitOk;
}

}  // namespace vorla
