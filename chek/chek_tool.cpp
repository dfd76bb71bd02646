/*
 * Checks one PCBoard file index and, with /R, repairs it. runChek parses the switches and the
 * index name, then streams the index to learn whether it is sound. It reads the whole image only
 * when the index is not sound or /F asks for the disk, and then prints the findings, counts and
 * problems line. On /R it calls repairIndex and re-checks the result. writeRepair runs only when
 * that re-check finds fewer problems: it copies the old bytes to the .BAK name and then writes the
 * repaired records, paths and header.
 */
#include "chek/chek_tool.h"

#include <memory>

#include "chek/disk_check.h"
#include "chek/index_check.h"
#include "chek/index_image.h"
#include "chek/index_repair.h"
#include "chek/report.h"
#include "core/command_line.h"
#include "core/index_check.h"
#include "core/summary.h"
#include "platform/buffered_io.h"
#include "platform/dos_files.h"

namespace vorla {

namespace {

// Printed by showHelp when no index name is given; the tests show it printed even with /Q.
constexpr std::string_view kHelp[] = {
    "VORLA-CHEK - No Index File Specified!", "",
    "Syntax: VORLA-CHEK indexname[.IDX]  [/F]  [/R]  [/Q]", "",
    "Where indexname[.IDX] is the name of the index file to check.", "",
    "[/F] also checks that the folders and files of the index are on disk.",
    "[/R] writes the repaired index; the old one is kept as indexname.BAK.",
    "[/Q] suppresses the header info and the counts from the output."};

}  // namespace

const ToolInfo kChekTool = {"VORLA-CHEK", "Vorla-Chek Version 1.00   (12/12/26)",
                            "   Check and repair a PCBoard 14.5(a) File Index", kHelp};

namespace {

// The old index, byte for byte, as NAME.BAK; then the repaired one in its
// place. Each is written whole under a temporary name and renamed, so a
// failure leaves the old index as it was.
Failure writeRepair(Host& host, const std::string& indexName, File& index,
                    const RepairedIndex& repaired, std::string* bakName) {
  SystemError err;
  // The handle opened here is dropped at once; only a failure to open matters, and it comes before
  // any BAK exists.
  ResolvedName resolvedIndex = resolveDosName(host, indexName);
  // A read-only index is not replaced behind the sysop's back.
  if (!openFile(host, resolvedIndex, OpenMode::kReadWrite, &err))
    return Failure::of("write", indexName, err);

  *bakName = addDefaultExtension(indexName, "BAK");
  ResolvedName bakFile = resolveDosName(host, *bakName);
  // If both names were one file, copying the old bytes there and then writing the repair would
  // leave no copy of the old index.
  if (sameFile(host, bakFile, resolvedIndex))
    return Failure::of("create", *bakName, "it is the index itself");
  std::string old;
  // The old bytes come from the handle that runChek already holds open for reading.
  if (!readWholeFile(index, &old, &err)) return Failure::of("read", indexName, err);
  ReplacementFile bak(host);
  if (!bak.begin(bakFile, &err)) return Failure::of("create", *bakName, err);
  // The BAK is written as one block at offset 0 and then committed, and either failure is reported
  // under the BAK's name.
  if (!bak.file().writeAt(0, old.data(), old.size(), &err) || !bak.commit(&err))
    return Failure::of("write", *bakName, err);

  IndexWriter writer(host);
  // Records go in before paths, and the header is passed only to finish, once both are known.
  if (!writer.begin(resolvedIndex, &err)) return Failure::of("write", indexName, err);
  for (const FileEntry& e : repaired.records) writer.addRecord(e);
  for (const PathEntry& p : repaired.paths) writer.addPath(p);
  if (!writer.finish(repaired.header, &err)) return Failure::of("write", indexName, err);
  return Failure::none();
}

}  // namespace

int runChek(Host& host, const std::string& tail) {
  // quiet comes from startTool and decides both the summary form and whether the counts are
  // printed.
  auto [line, quiet] = startTool(host, kChekTool, tail);
  bool onDisk = removeSwitch(line, "/F") != 0;
  bool repair = removeSwitch(line, "/R") != 0;
  std::string indexName;
  // Without an index name the help block is the whole output.
  if (!takeIndexName(line, &indexName)) return showHelp(host, kChekTool);
  ResolvedName index = resolveDosName(host, indexName);
  if (Failure f = findInput(host, index); f.failed()) return reportFailure(host, kChekTool, f);

  SystemError err;
  std::unique_ptr<File> file = openFile(host, index, OpenMode::kRead, &err);
  if (!file) return reportFailure(host, kChekTool, Failure::of("open", indexName, err));
  // Most indexes are sound: that is learnt streaming through the file,
  // and only a faulty one is read whole to tell what is wrong with it.
  IndexInfo info;
  // clean stays false under /F because indexIsClean is skipped then, so the whole image is read
  // and the disk check runs on it.
  bool clean = false;
  if (!readIndexInfo(*file, &info, &err) || (!onDisk && !indexIsClean(*file, info, &clean, &err)))
    return reportFailure(host, kChekTool, Failure::of("read", indexName, err));
  IndexImage image;
  // When clean is true the image stays empty; nothing below reads it, since the findings stay
  // empty and /F always leaves clean false.
  if (!clean && !readIndexImage(*file, &image, &err))
    return reportFailure(host, kChekTool, Failure::of("read", indexName, err));
  IndexSlot slot;
  slot.fileName = indexName;
  slot.info = info;
  printSummaryBlock(host, slot, quiet ? SummaryForm::kNone : SummaryForm::kFull);

  DiskState disk;
  if (onDisk) disk = scanDisk(host, image);
  std::vector<Finding> findings;
  if (!clean) findings = checkIndex(image, onDisk ? &disk : nullptr);
  for (const Finding& f : findings) printFinding(host, image, f);
  FindingCounts counts = countFindings(findings);
  if (!quiet) {
    // The blank line that separates findings from counts is printed only when there are findings.
    if (!findings.empty()) host.endLine();
    printKindCounts(host, counts, onDisk);
    host.endLine();
  }
  // The problems line is printed even under /Q. The exit is 0 with no findings, and 3 with
  // findings unless /R is given.
  printProblemsLine(host, findings.size());
  if (findings.empty()) return kExitOk;
  if (!repair) return kExitProblems;

  RepairedIndex repaired;
  // When repairIndex gives up, the message is chosen by whether the file is shorter than a header.
  if (!repairIndex(image, onDisk ? &disk : nullptr, &repaired)) {
    host.printLine(tooShortForHeader(image.info)
                       ? "The index cannot be repaired: it is shorter than a header."
                       : "The index cannot be repaired: no count of files fits its length.");
    return kExitProblems;
  }
  DiskState repairedDisk;
  // The re-check needs a disk state that matches the repaired paths, and it is derived from the
  // scan already made.
  if (onDisk) repairedDisk = repairedDiskState(repaired, disk);
  size_t left = checkIndex(imageOf(repaired.records, repaired.paths),
                           onDisk ? &repairedDisk : nullptr).size();
  // For example, one finding that the re-check still finds gives left 1, which is not below 1, so
  // nothing is written and the status is 3.
  if (left >= findings.size()) {  // nothing a repair can mend
    printProblemsLeft(host, left);
    return kExitProblems;
  }
  std::string bakName;
  // Nothing is written before this point; a write failure is reported through reportFailure and
  // its status is returned.
  if (Failure f = writeRepair(host, indexName, *file, repaired, &bakName); f.failed())
    return reportFailure(host, kChekTool, f);
  printRepairChanges(host, image, counts, repaired);
  host.printLine("Old index kept as " + bakName + ".");
  if (left > 0) printProblemsLeft(host, left);
  printRepairWritten(host, repaired);
  // The status is 3 when problems remain after a written repair, and 0 otherwise.
  return left > 0 ? kExitProblems : kExitOk;
}

}  // namespace vorla
