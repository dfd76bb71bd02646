#include "sort/sort_tool.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "core/command_line.h"
#include "core/console_format.h"
#include "core/index_damage.h"
#include "core/summary.h"

namespace vorla {

const ToolInfo kSortTool = {
    "VORLA-SORT", "Vorla-Sort Version 1.00   (12/01/92)",
    "   Sort entries in a PCBoard 14.5(a) File Index"};

namespace {

// The size of one element of the work array, as the tool reports it.
constexpr int64_t kArrayElementSize = 16;
constexpr size_t kCopyChunk = 1 << 16;

struct Failure {
  const char* action = "";
  std::string reason;
};

// Header and records in one read.
bool readFront(File& index, uint32_t count, std::vector<uint8_t>* front,
               Failure* failure) {
  front->resize(static_cast<size_t>(pathTableOffset(count)));
  size_t got = 0;
  failure->action = "read";
  if (!index.readAt(0, front->data(), front->size(), &got, &failure->reason))
    return false;
  if (got != front->size()) {
    failure->reason = "file ended early";
    return false;
  }
  return true;
}

// The header as it was, the records in their new order, then the path
// table and whatever follows it byte for byte, under a temporary name that
// replaces the index only once all of it is written.
bool writeSorted(Host& host, const std::string& name, File& index,
                 const IndexInfo& info, const uint8_t* header,
                 const FileEntry* records, uint32_t count, Failure* failure) {
  failure->action = "write";
  ReplacementFile out(host);
  if (!out.begin(name, &failure->reason)) return false;
  BufferedWriter writer(out.file(), 0);
  writer.write(header, kHeaderSize);
  for (uint32_t k = 0; k < count; ++k) {
    uint8_t bytes[kFileEntrySize];
    encodeFileEntry(records[k], bytes);
    writer.write(bytes, sizeof bytes);
  }
  std::vector<uint8_t> chunk(kCopyChunk);
  for (uint64_t at = pathTableOffset(count); at < info.fileLength && writer.ok();) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(chunk.size(), info.fileLength - at));
    size_t got = 0;
    if (!index.readAt(at, chunk.data(), want, &got, &failure->reason) || got == 0) {
      if (failure->reason.empty()) failure->reason = "file ended early";
      failure->action = "read";
      return false;
    }
    writer.write(chunk.data(), got);
    at += got;
  }
  if (!writer.flush()) {
    failure->reason = writer.error();
    return false;
  }
  return out.commit(&failure->reason);
}

}  // namespace

int runSort(Host& host, const std::string& tail) {
  CommandLine line = makeCommandLine(tail);
  bool quiet = removeSwitch(line, "/Q") != 0;
  if (!quiet) printBanner(host, kSortTool);
  std::string indexName = addDefaultExtension(nextWord(line), "IDX");

  if (indexName == ".IDX") {
    printHelp(host, {"VORLA-SORT - No Index File Specified!", "",
                     "Syntax: VORLA-SORT indexname[.IDX]  [/Q]", "",
                     "Where indexname[.IDX] is the name of the index file to sort.", "",
                     "[/Q] supresses the header info from the output."});
    return kExitUsage;
  }
  if (!openForReadingTest(host, indexName)) {
    reportNotFound(host, kSortTool.name, indexName);
    return kExitFailure;
  }

  // Opened for writing too, although only read: an index the sysop made
  // read-only is refused, not replaced behind its back.
  std::string err;
  std::unique_ptr<File> index = openFile(host, indexName, OpenMode::kReadWrite, &err);
  IndexSlot slot;
  slot.fileName = indexName;
  if (!index || !readIndexInfo(*index, &slot.info, &err)) {
    host.reportFailure(kSortTool.name, index ? "read" : "open", indexName, err);
    return kExitFailure;
  }
  // A count the file cannot hold would have the sorter write records that
  // were never there; such an index is refused and left as it is.
  IndexDamage damage = headerDamage(slot.info, false);
  if (damage != IndexDamage::kNone) {
    printDamage(host, slot, damage);
    return kExitFailure;
  }

  uint32_t count = slot.info.header.count;
  host.printLine("Array Size: " + formatCount(count * kArrayElementSize, 8) + " Bytes.");
  host.endLine();
  std::unique_ptr<FileEntry[]> records(new (std::nothrow) FileEntry[count]);
  std::vector<uint8_t> front;
  if (!records) {
    host.printLine("Could not dimension array - not enough memory!");
    return kExitFailure;
  }
  printSummaryBlock(host, slot, quiet ? SummaryForm::kNone : SummaryForm::kFilesOnly);

  Failure failure;
  host.print("Reading File...");
  bool done = readFront(*index, count, &front, &failure);
  if (done) {
    for (uint32_t k = 0; k < count; ++k)
      records[k] = decodeFileEntry(front.data() + recordOffset(k));
    host.print("  Sorting Index...");
    sortRecords(records.get(), records.get() + count);
    host.print("  Writing File...");
    done = writeSorted(host, indexName, *index, slot.info, front.data(),
                       records.get(), count, &failure);
  }
  if (!done) {
    host.endLine();
    host.reportFailure(kSortTool.name, failure.action, indexName, failure.reason);
    return kExitFailure;
  }
  host.printLine("  Done!");
  return kExitOk;
}

}  // namespace vorla
