#include "sort/sort_tool.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "core/command_line.h"
#include "core/console_format.h"
#include "core/index_check.h"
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
constexpr size_t kCopyChunk = 1 << 16;

// Header and records in one read.
Failure readFront(File& index, const std::string& name, uint8_t* front, size_t size) {
  size_t got = 0;
  SystemError err;
  if (!index.readAt(0, front, size, &got, &err)) return Failure::of("read", name, err);
  if (got != size) return Failure::of("read", name, "file ended early");
  return Failure::none();
}

// The header as it was, the records in their new order, then the path
// table and whatever follows it byte for byte, under a temporary name that
// replaces the index only once all of it is written. The records are
// encoded back over the bytes they were read from, and header and records
// go out in one write.
Failure writeSorted(Host& host, const ResolvedName& resolved, File& index,
                    const IndexInfo& info, uint8_t* front,
                    const FileEntry* records, uint32_t count) {
  const std::string& name = resolved.name;
  SystemError err;
  ReplacementFile out(host);
  if (!out.begin(resolved, &err)) return Failure::of("write", name, err);
  for (uint32_t k = 0; k < count; ++k) encodeFileEntry(records[k], front + recordOffset(k));
  const uint64_t frontSize = pathTableOffset(count);
  if (!out.file().writeAt(0, front, static_cast<size_t>(frontSize), &err))
    return Failure::of("write", name, err.text.empty() ? SystemError{0, "write error"} : err);
  BufferedWriter writer(out.file(), frontSize);
  std::vector<uint8_t> chunk(kCopyChunk);
  for (uint64_t at = pathTableOffset(count); at < info.fileLength && writer.ok();) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(chunk.size(), info.fileLength - at));
    size_t got = 0;
    if (!index.readAt(at, chunk.data(), want, &got, &err) || got == 0)
      return Failure::of("read", name, err.text.empty() ? SystemError{0, "file ended early"} : err);
    writer.write(chunk.data(), got);
    at += got;
  }
  if (!writer.flush()) return Failure::of("write", name, writer.error());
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
  std::unique_ptr<FileEntry[]> records(new (std::nothrow) FileEntry[count]);
  // Not zeroed: every byte is read first.
  const size_t frontSize = static_cast<size_t>(pathTableOffset(count));
  auto front = std::make_unique_for_overwrite<uint8_t[]>(frontSize);
  if (!records) {
    host.printLine("Could not dimension array - not enough memory!");
    return kExitFailure;
  }
  printSummaryBlock(host, slot, quiet ? SummaryForm::kNone : SummaryForm::kFilesOnly);

  host.print("Reading File...");
  Failure failure = readFront(*index, indexName, front.get(), frontSize);
  if (!failure.failed()) {
    for (uint32_t k = 0; k < count; ++k)
      records[k] = decodeFileEntry(front.get() + recordOffset(k));
    host.print("  Sorting Index...");
    sortRecords(records.get(), records.get() + count);
    host.print("  Writing File...");
    failure = writeSorted(host, resolved, *index, slot.info, front.get(),
                          records.get(), count);
  }
  if (failure.failed()) {
    host.endLine();
    return reportFailure(host, kSortTool, failure);
  }
  host.printLine("  Done!");
  return kExitOk;
}

}  // namespace vorla
