/*
 * Builds an index file from the folders named in a path list. runMake reads the command line,
 * resolves the list, refuses an index that is the list itself, and filters the list's lines with
 * folderLines. It hands each folder to a FolderScan, which also scans subfolders unless /S is
 * given. Any scan failure or broken format limit stops the run before anything is written.
 * Otherwise the records are sorted, the header and file length are derived from them and the disk
 * space is checked; writeIndex writes the file, and the summary follows unless /Q is given.
 */
#include "make/make_tool.h"

#include <algorithm>
#include <memory>

#include "core/command_line.h"
#include "core/console_format.h"
#include "core/index_file.h"
#include "core/summary.h"
#include "core/text_file.h"
#include "make/folder_scan.h"
#include "make/listed_folder.h"

namespace vorla {

namespace {

// Shown by showHelp when no path list is named; the CommandLine test compares these lines exactly.
constexpr std::string_view kHelp[] = {
    "VORLA-MAKE - No Path List Specified!", "",
    "Syntax: VORLA-MAKE pathlist  [indexname[.IDX]]  [/S]  [/Q]", "",
    "Where pathlist is the text file that lists the folders to index.",
    "Where [indexname[.IDX]] is the index to write; if omitted, the path "
    "list's name with .IDX.",
    "Where [/S] scans the listed folders only, not their subfolders.",
    "Where [/Q] suppresses the banner and the summary."};

}  // namespace

// The name prefixes every failure message, as in "VORLA-MAKE: cannot read ...", and the two text
// lines open the banner.
const ToolInfo kMakeTool = {"VORLA-MAKE", "Vorla-Make Version 1.00   (12/12/26)",
                            "   Build a PCBoard 14.5(a) File Index from folders", kHelp};

namespace {

// Counts appear in this form in every message, e.g. 65536 as "65,536".
std::string count(uint64_t value) {
  return trimmedCount(static_cast<int64_t>(value), 8);
}

// The folders of a path list: every line but blank ones, "%" lines (the
// list's indexes) and ";" comments, with the blanks around it dropped.
std::vector<std::string> folderLines(const std::string& bytes) {
  std::vector<std::string> folders;
  for (const std::string& raw : splitTextLines(bytes)) {
    // A line of only spaces and tabs has no first character and is skipped here.
    size_t first = raw.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    std::string line = raw.substr(first, raw.find_last_not_of(" \t") + 1 - first);
    if (line[0] == '%' || line[0] == ';') continue;
    folders.push_back(line);
  }
  return folders;
}

// Bytes below 32 and 127 of a host name would break the listing's lines.
std::string printable(std::string text) {
  // Each control byte becomes '?', so one skipped name always prints as one line.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return text;
}

// The format's limits, each broken one on a line of its own.
bool withinLimits(Host& host, const std::string& indexName, const ScanResult& scan) {
  // Both limits are tested even after the first fails, so 32,769 folders of 2 files report the
  // file count and then the path count.
  bool ok = true;
  if (scan.fileCount > kMaxFileCount) {
    reportFailure(host, kMakeTool,
                  Failure::of("write", indexName,
                              count(scan.fileCount) + " files found; an index holds at most " +
                                  count(kMaxFileCount)));
    ok = false;
  }
  if (scan.pathCount > static_cast<uint64_t>(kMaxPathCount)) {
    reportFailure(host, kMakeTool,
                  Failure::of("write", indexName,
                              count(scan.pathCount) + " paths found; an index holds at most " +
                                  count(kMaxPathCount)));
    ok = false;
  }
  return ok;
}

Failure writeIndex(Host& host, const std::string& indexName, const ScanResult& scan,
                   const IndexHeader& header) {
  // A read-only index stays as it is, as with every tool that rewrites one.
  // Looked up now, after the scan, and once for the test and the writing.
  ResolvedName index = resolveDosName(host, indexName);
  SystemError err;
  // A read-only index fails this read-write open with "Permission denied" before the writer
  // touches it, and the old bytes stay.
  if (fileExists(host, index) && !openFile(host, index, OpenMode::kReadWrite, &err))
    return Failure::of("write", indexName, err);
  // Records go in the order the caller sorted them and paths in scan order, so each record's path
  // number indexes this path sequence.
  IndexWriter writer(host);
  if (!writer.begin(index, &err)) return Failure::of("create", indexName, err);
  for (const FileEntry& r : scan.records) writer.addRecord(r);
  for (const PathEntry& p : scan.paths) writer.addPath(p);
  if (!writer.finish(header, &err)) return Failure::of("write", indexName, err);
  return Failure::none();
}

void printSkipped(Host& host, const ScanResult& scan) {
  // Nothing is printed, not even the blank line, when no name was skipped.
  if (scan.skipped.empty()) return;
  host.printLine("There are " + count(scan.skippedCount) + " names not indexed:");
  for (const SkippedName& s : scan.skipped)
    host.printLine(printable(s.name) + (s.reason.empty() ? "" : "  (" + printable(s.reason) + ")"));
  host.endLine();
}

}  // namespace

int runMake(Host& host, const std::string& tail) {
  // startTool returns the rest of the command line and the quiet flag; the banner appears only
  // without /Q.
  auto [line, quiet] = startTool(host, kMakeTool, tail);
  // The switch is taken out before any word is read, so it may stand anywhere on the line.
  bool listedOnly = removeSwitch(line, "/S") != 0;
  std::string listName = nextWord(line);
  std::string indexWord = nextWord(line);
  // Help comes after the words are taken, so "/s /q" alone still shows it.
  if (listName.empty()) return showHelp(host, kMakeTool);
  // With no index word the list's own name is used: DLPATH.LST gives DLPATH.IDX, and other.x gives
  // OTHER.IDX.
  std::string indexName = addDefaultExtension(indexWord.empty() ? listName : indexWord, "IDX");
  ResolvedName list = resolveDosName(host, listName);
  if (Failure f = findInput(host, list); f.failed()) return reportFailure(host, kMakeTool, f);
  // Checked before reading: a list named LIST.IDX with no index word would otherwise be
  // overwritten by its own index.
  if (sameFile(host, resolveDosName(host, indexName), list)) {
    return reportFailure(host, kMakeTool,
                         Failure::of("create", indexName, "it is the path list"));
  }
  std::string bytes;
  SystemError err;
  if (!readFileBytes(host, listName, &bytes, &err))
    return reportFailure(host, kMakeTool, Failure::of("read", listName, err));

  FolderScan scanner(host, !listedOnly, !quiet);
  for (const std::string& folderLine : folderLines(bytes)) {
    ListedFolder folder;
    // A line that cannot be resolved, such as one on an unmapped drive, becomes a scan failure, so
    // it is reported with the others.
    if (resolveListedFolder(host, folderLine, &folder, &err))
      scanner.scanListed(folder);
    else
      scanner.addFailure(folder.dosPath, err.text);
  }
  // A reference, so the sort below reorders the scanner's own records.
  ScanResult& scan = scanner.result();
  // A folder that is not there (a drive off line) must not empty its part
  // of the index: nothing is written.
  for (const ScanFailure& f : scan.failures)
    reportFailure(host, kMakeTool, Failure::of("read", f.folder, f.reason));
  // Every failure is reported before the exit; the limits are tested only when the scan had none.
  if (!scan.failures.empty() || !withinLimits(host, indexName, scan)) return kExitFailure;

  std::sort(scan.records.begin(), scan.records.end(), recordLess);
  IndexSlot slot;
  slot.fileName = indexName;
  slot.info.header = headerForRecords(scan.records);
  slot.info.bounds = makeLetterBounds(slot.info.header);
  slot.info.pathCount = static_cast<int32_t>(scan.paths.size());
  // One record and one path come to 205 bytes, the figure the disk-space test expects.
  slot.info.fileLength = pathTableOffset(slot.info.header.count) +
                         uint64_t{kPathEntrySize} * scan.paths.size();
  // Reports "Not enough Disk Space" with the required and free bytes and writes nothing.
  if (!checkDiskSpace(host, indexName, slot.info.fileLength, " required,")) return kExitFailure;

  if (Failure failure = writeIndex(host, indexName, scan, slot.info.header); failure.failed())
    return reportFailure(host, kMakeTool, failure);
  // With /Q a successful run prints nothing at all.
  if (quiet) return kExitOk;
  printSummaryBlock(host, slot, SummaryForm::kFull);
  printSkipped(host, scan);
  host.printLine(count(scan.records.size()) + " files in " + count(scan.paths.size()) +
                 " paths written to " + indexName + ".");
  return kExitOk;
}

}  // namespace vorla
