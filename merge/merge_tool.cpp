#include "merge/merge_tool.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/command_line.h"
#include "core/console_format.h"
#include "core/index_check.h"
#include "core/summary.h"

namespace vorla {

namespace {

constexpr std::string_view kHelp[] = {
    "VORLA-MERG - No Index File Specified!", "",
    "Syntax: VORLA-MERG indexname1[.IDX]  indexname2[.IDX]  [indexname3[.IDX]]",
    "[/Q]  [/L]", "",
    "Where indexname1[.IDX] and indexname2[.IDX] are the names of the index ",
    " files to merge.", "",
    "Where [indexname3[.IDX]] is the name of the index file to be created.",
    " this is optional, if omitted COMMON.IDX will be used", "",
    "Note: The .IDX extension is optional. Do not include the '[' or ']'.", "",
    "[/Q] supresses the header info from the output.", "",
    "[/L] List the header info for the output file after creating it.", ""};

// Records of one combined letter group and paths of the output are signed
// 16-bit numbers in the tools that read it.
constexpr int64_t kMaxGroupSize = 32767;

struct Input {
  IndexSlot slot;
  std::unique_ptr<File> file;
};

std::string count8(int64_t value) { return trimmedCount(value, 8); }

// What the output's header fields can hold.
bool checkLimits(const IndexInfo& a, const IndexInfo& b, const std::string& outputName,
                 Failure* failure) {
  *failure = Failure::of("create", outputName, "");
  int64_t files = int64_t{a.header.count} + b.header.count;
  if (files > kMaxFileCount) {
    failure->reason = count8(files) + " files in all, more than " + count8(kMaxFileCount);
    return false;
  }
  for (int g = 0; g < kGroupCount; ++g) {
    int64_t size = int64_t{a.bounds[g + 1]} - a.bounds[g] + b.bounds[g + 1] - b.bounds[g];
    if (size > kMaxGroupSize) {
      failure->reason = count8(size) + " files in letter group " + kGroupLabels[g] +
                        ", more than " + count8(kMaxGroupSize);
      return false;
    }
  }
  int64_t paths = int64_t{a.pathCount} + b.pathCount;
  if (paths > kMaxPathCount) {
    failure->reason = count8(paths) + " paths in all, more than " + count8(kMaxPathCount);
    return false;
  }
  return true;
}

// Group g's records of one input; false when the file ends early or a
// record lies outside the group its header gives it.
bool readGroup(Input& in, int g, uint16_t raise, std::vector<FileEntry>* group,
               bool* misplaced, Failure* failure) {
  const LetterBounds& b = in.slot.info.bounds;
  std::vector<FileEntry> records;
  SystemError err;
  if (!readRecords(*in.file, b[g], b[g + 1] - b[g], &records, &err)) {
    *failure = Failure::of("read", in.slot.fileName, err);
    return false;
  }
  if (records.size() != b[g + 1] - b[g]) {
    *failure = Failure::of("read", in.slot.fileName, "file ended early");
    return false;
  }
  for (FileEntry& r : records) {
    if (letterIndex(r.name[0]) != g) {
      *misplaced = true;
      return false;
    }
    r.pathNumber = static_cast<uint16_t>(r.pathNumber + raise);
    group->push_back(r);
  }
  return true;
}

// Steps through the 27 groups, one group of both inputs in memory at a
// time, then both path tables; the output is renamed into place at the end.
bool writeMerged(Host& host, Input inputs[2], const ResolvedName& output,
                 Failure* failure) {
  const std::string& outputName = output.name;
  IndexWriter writer(host);
  SystemError err;
  if (!writer.begin(output, &err)) {
    *failure = Failure::of("create", outputName, err);
    return false;
  }

  const IndexInfo& a = inputs[0].slot.info;
  const IndexInfo& b = inputs[1].slot.info;
  uint16_t raise = static_cast<uint16_t>(inputs[0].slot.paths.size());
  IndexHeader header;
  header.count = static_cast<uint16_t>(a.header.count + b.header.count);
  std::vector<FileEntry> group;
  for (int g = 0; g < kGroupCount; ++g) {
    host.print(kGroupLabels[g]);
    if (g > 0) header.letterStarts[g - 1] = static_cast<uint16_t>(a.bounds[g] + b.bounds[g]);
    group.clear();
    for (int k = 0; k < 2; ++k) {
      bool misplaced = false;
      if (!readGroup(inputs[k], g, k == 0 ? 0 : raise, &group, &misplaced, failure)) {
        host.endLine();
        if (misplaced)
          *failure = misplacedRecords(inputs[k].slot.fileName, "merge");
        return false;
      }
    }
    sortRecords(group.data(), group.data() + group.size());
    for (const FileEntry& r : group) writer.addRecord(r);
  }
  host.endLine();

  for (int k = 0; k < 2; ++k)
    for (const PathEntry& p : inputs[k].slot.paths) writer.addPath(p);
  if (writer.finish(header, &err)) return true;
  *failure = Failure::of("write", outputName, err);
  return false;
}

}  // namespace

const ToolInfo kMergTool = {"VORLA-MERG", "Vorla-Merg Version 1.00   (12/01/92)",
                            "   Combine two PCBoard 14.5(a) File Indexes into one", kHelp};

int runMerg(Host& host, const std::string& tail) {
  CommandLine line = makeCommandLine(tail);
  bool listOutput = removeSwitch(line, "/L") != 0;
  bool quiet = takeQuietSwitch(host, kMergTool, line);
  Input inputs[2];
  bool named = false;
  for (Input& in : inputs) named = takeIndexName(line, &in.slot.fileName) || named;
  std::string outputName;
  if (!takeIndexName(line, &outputName)) outputName = "COMMON.IDX";
  if (!named) return showHelp(host, kMergTool);
  // Each name is looked up once for its tests, its open and its writing.
  ResolvedName resolved[2];
  for (int k = 0; k < 2; ++k) {
    resolved[k] = resolveDosName(host, inputs[k].slot.fileName);
    if (Failure f = findInput(host, resolved[k]); f.failed())
      return reportFailure(host, kMergTool, f);
  }
  ResolvedName output = resolveDosName(host, outputName);
  // The overwrite question would delete an input before it is read.
  for (const ResolvedName& in : resolved) {
    if (sameFile(host, output, in)) {
      return reportFailure(host, kMergTool,
                           Failure::of("create", outputName, "it is one of the inputs"));
    }
  }
  Failure failure;
  switch (confirmOverwrite(host, output, &failure)) {
    case Overwrite::kProceed: break;
    case Overwrite::kDeclined: return kExitOk;
    case Overwrite::kFailed: return reportFailure(host, kMergTool, failure);
  }

  SummaryForm form = quiet ? SummaryForm::kNone : SummaryForm::kFull;
  for (int k = 0; k < 2; ++k) {
    Input& in = inputs[k];
    SystemError err;
    in.file = openFile(host, resolved[k], OpenMode::kRead, &err);
    if (!in.file || !readIndexSlot(*in.file, &in.slot, &err)) {
      return reportFailure(host, kMergTool,
                           Failure::of(in.file ? "read" : "open", in.slot.fileName, err));
    }
    printSummaryBlock(host, in.slot, form);
  }
  // The group-wise copy trusts the header: a damaged input would make a
  // broken output.
  for (const Input& in : inputs) {
    failure = checkWholeIndex(in.slot.info, in.slot.fileName, "merge", LetterStarts::kInOrder);
    if (failure.failed()) return reportFailure(host, kMergTool, failure);
  }
  if (!checkLimits(inputs[0].slot.info, inputs[1].slot.info, outputName, &failure))
    return reportFailure(host, kMergTool, failure);
  uint64_t required = inputs[0].slot.info.fileLength + inputs[1].slot.info.fileLength - kHeaderSize;
  if (!checkDiskSpace(host, output, required, " required,")) return kExitFailure;

  if (!writeMerged(host, inputs, output, &failure))
    return reportFailure(host, kMergTool, failure);
  for (Input& in : inputs) in.file.reset();

  if (listOutput) {
    SystemError err;
    IndexSlot output;
    output.fileName = outputName;
    std::unique_ptr<File> file = openFile(host, outputName, OpenMode::kRead, &err);
    if (!file || !readIndexSlot(*file, &output, &err)) {
      return reportFailure(host, kMergTool,
                           Failure::of(file ? "read" : "open", outputName, err));
    }
    printSummaryBlock(host, output, form);
  }
  return kExitOk;
}

}  // namespace vorla
