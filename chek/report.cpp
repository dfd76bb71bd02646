/*
 * Turns check findings, per-kind totals and repair results into report lines on the host.
 * printFinding dispatches on the finding's kind: size and letter-start findings get their own
 * sentences, record kinds print the record's entry line, and path kinds print a "Path #" line.
 * kKindLabels is indexed by FindingKind's value, so its rows must stay in the enum's order.
 * Numbers shown to the user count from 1, while findings count from 0.
 */
#include "chek/report.h"

#include "core/console_format.h"
#include "core/dos_name.h"
#include "core/summary.h"

namespace vorla {
namespace {

// Formats into an 8-wide field and trims the left padding, so a number keeps formatCount's digits
// without its spaces.
std::string number(int64_t value) { return trimLeft(formatCount(value, 8)); }

// "1 file", "12 files".
std::string counted(int64_t n, const char* one, const char* many) {
  return number(n) + " " + (n == 1 ? one : many);
}

// Letter 1 gives "A", because '@' comes just before 'A'.
std::string letterName(int64_t letter) { return std::string(1, static_cast<char>('@' + letter)); }

void printLabel(Host& host, const std::string& label) {
  // Labels are cut or padded to exactly 12 characters, so every line's text starts in the same
  // column.
  std::string field = label.substr(0, 12);
  field.resize(12, ' ');
  host.print(field + ": ");
}

// A path shown as an entry line shows a file: "Path # 5      is C:\OLD\".
void printPathLine(Host& host, const std::string& label, uint32_t pathNumber,
                   const PathEntry& path, const std::string& after = {}) {
  printLabel(host, label);
  host.print("Path # ");
  // Path numbers are shown from 1: path 4 in the table prints as "Path # 5".
  printZoned(host, number(pathNumber + 1));
  host.printLine("is " + pathText(path) + after);
}

const char* nameLabel(int fault) {
  switch (static_cast<NameFault>(fault)) {
    case NameFault::kEmpty: return "Empty name";
    case NameFault::kBlankInside: return "Blank inside";
    case NameFault::kControlByte: return "Control byte";
    // Any fault other than the three named ones is shown as lower case.
    default: return "Lower case";
  }
}

void printSizeFinding(Host& host, const Finding& f) {
  printLabel(host, "Size");
  switch (static_cast<SizeFault>(f.fault)) {
    case SizeFault::kTooShort:
      host.printLine("the file is " + counted(f.value, "byte", "bytes") +
                     " long, shorter than the header of " + number(f.expected));
      return;
    case SizeFault::kShortOfRecords:
      host.printLine("the header counts " + counted(f.expected, "file", "files") +
                     ", the file holds " + number(f.value));
      return;
    case SizeFault::kTrailingBytes:
      host.printLine(counted(f.value, "byte", "bytes") + " after the last path " +
                     (f.value == 1 ? "is" : "are") + " not a whole path");
      return;
  }
}

void printStartFinding(Host& host, const Finding& f) {
  printLabel(host, "Letter start");
  std::string start = letterName(f.number) + " is " + number(f.value);
  switch (static_cast<StartFault>(f.fault)) {
    case StartFault::kDecreasing:
      host.printLine(start + ", below the start before it (" + number(f.expected) + ")");
      return;
    case StartFault::kBeyondCount:
      host.printLine(start + ", beyond the count of " + number(f.expected));
      return;
    case StartFault::kMisplaced:
      host.printLine(start + ", its records start at " + number(f.expected));
      return;
  }
}

struct KindLabel {
  const char* finding;  // before a finding's line
  const char* total;    // in the counts by kind
};
// The kName row has an empty finding label because nameLabel picks that line's label from the
// fault.
const KindLabel kKindLabels[kFindingKinds] = {
    {"Size", "Size"},
    {"Letter start", "Letter starts"},
    {"Out of order", "Records out of order"},
    {"", "Names not DOS names"},
    {"No such path", "Path numbers outside the table"},
    {"Twice", "Entries twice in one path"},
    {"Not a folder", "Paths not DOS folders"},
    {"Lower case", "Paths in lower case"},
    {"Twice", "Paths twice"},
    {"Unused", "Paths no entry uses"},
    {"Not there", "Folders not there"},
    {"Missing", "Files missing"},
};

}  // namespace

void printFinding(Host& host, const IndexImage& image, const Finding& f) {
  const KindLabel& label = kKindLabels[static_cast<int>(f.kind)];
  switch (f.kind) {
    case FindingKind::kSize:
      printSizeFinding(host, f);
      return;
    case FindingKind::kLetterStart:
      printStartFinding(host, f);
      return;
    case FindingKind::kOrder:
    case FindingKind::kName:
    case FindingKind::kPathNumber:
    case FindingKind::kTwinEntry:
    case FindingKind::kMissingFile: {
      // f.number is a record number here and indexes the layout's records. For kPathNumber,
      // pathFor may find no path, and that result is passed to printEntryLine as it is.
      const FileEntry& r = image.records[f.number];
      printEntryLine(host, f.number + 1, r.name, pathFor(image.paths, r.pathNumber),
                     f.kind == FindingKind::kName ? nameLabel(f.fault) : label.finding);
      return;
    }
    case FindingKind::kFolderNotThere:
      // f.value holds how many files the missing folder's records name, shown after the path.
      printPathLine(host, label.finding, f.number, image.paths[f.number],
                    " (" + counted(f.value, "file", "files") + ")");
      return;
    case FindingKind::kNotFolder:
    case FindingKind::kLowerCasePath:
    case FindingKind::kTwinPath:
    case FindingKind::kUnusedPath:
      printPathLine(host, label.finding, f.number, image.paths[f.number]);
      return;
  }
}

void printKindCounts(Host& host, const FindingCounts& counts, bool disk) {
  // Without a disk check, the list stops before kFolderNotThere, leaving out the last two kinds,
  // which only a disk check can find.
  int kinds = disk ? kFindingKinds : static_cast<int>(FindingKind::kFolderNotThere);
  for (int k = 0; k < kinds; ++k) {
    std::string line = std::string(kKindLabels[k].total) + ":";
    // Label and colon are padded to 32 columns, so the right-aligned totals line up.
    line.resize(32, ' ');
    host.printLine(line + formatCount(counts[k], 8));
  }
}

void printProblemsLine(Host& host, size_t problems) {
  if (problems == 0) host.printLine("No problems found.");
  else host.printLine(counted(static_cast<int64_t>(problems), "problem", "problems") + " found.");
}

void printRepairChanges(Host& host, const IndexImage& image, const FindingCounts& found,
                        const RepairedIndex& repaired) {
  const RepairCounts& c = repaired.counts;
  // "#" stands for the number.
  auto line = [&](int64_t n, std::string one, std::string many) {
    if (n == 0) return;
    std::string& text = n == 1 ? one : many;
    host.printLine(text.replace(text.find('#'), 1, number(n)));
  };
  // Differs only when the header claimed more records than fit and a smaller fitting count became
  // the layout.
  if (image.count != image.info.header.count)
    host.printLine("Count set to " + number(image.count) + " (the header said " +
                   number(image.info.header.count) + ").");
  line(static_cast<int64_t>(image.trailingBytes), "Dropped # byte after the last path.",
       "Dropped # bytes after the last path.");
  line(c.droppedPathNumbers, "Dropped # entry whose path number is outside the table.",
       "Dropped # entries whose path numbers are outside the table.");
  line(c.droppedNames, "Dropped # entry whose name is not a DOS name.",
       "Dropped # entries whose names are not DOS names.");
  line(c.droppedMissing, "Dropped # entry whose file is missing.",
       "Dropped # entries whose files are missing.");
  line(c.droppedTwins, "Dropped # second copy of an entry in one path.",
       "Dropped # second copies of entries in one path.");
  line(c.namesUpperCased, "Upper-cased # name.", "Upper-cased # names.");
  line(c.pathsUpperCased, "Upper-cased # path.", "Upper-cased # paths.");
  line(c.pathsClosed, "Ended # path with a backslash.", "Ended # paths with a backslash.");
  line(c.twinPathsJoined, "Joined # twin path to the first of its text.",
       "Joined # twin paths to the first of their text.");
  line(c.pathsDropped, "Dropped # path that no entry uses.",
       "Dropped # paths that no entry uses.");
  // These two lines follow the check's findings, not the repair counts, since sorting and setting
  // letter starts happen on every repair.
  if (found[static_cast<int>(FindingKind::kOrder)] > 0) host.printLine("Entries sorted.");
  if (found[static_cast<int>(FindingKind::kLetterStart)] > 0) host.printLine("Letter starts set.");
}

void printProblemsLeft(Host& host, size_t left) {
  // One problem gets "is"; any other count gets "are".
  host.printLine(left == 1 ? std::string("1 problem is left that a repair cannot mend.")
                           : number(static_cast<int64_t>(left)) +
                                 " problems are left that a repair cannot mend.");
}

void printRepairWritten(Host& host, const RepairedIndex& repaired) {
  host.printLine("Repaired index written: " +
                 counted(static_cast<int64_t>(repaired.records.size()), "file", "files") + " in " +
                 counted(static_cast<int64_t>(repaired.paths.size()), "path", "paths") + ".");
}

}  // namespace vorla
