#include "merge/merge_tool.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/command_line.h"
#include "core/console_format.h"
#include "core/index_check.h"
#include "core/record_sort.h"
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

// The path tables and whatever else is copied pass through this much at a
// time at least.
constexpr size_t kCopyChunk = 1 << 18;

uint32_t pathsOf(const IndexInfo& info) {
  return info.pathCount > 0 ? static_cast<uint32_t>(info.pathCount) : 0;
}

// Records in order have their groups in order: the first and the last
// tell for all.
bool allInGroup(const uint8_t* records, uint32_t n, int g, bool inOrder) {
  if (n == 0) return true;
  if (inOrder)
    return letterIndex(records[0]) == g && letterIndex(records[storedRecordBytes(n - 1)]) == g;
  for (uint32_t k = 0; k < n; ++k)
    if (letterIndex(records[storedRecordBytes(k)]) != g) return false;
  return true;
}

// The records of both inputs, A's then B's, read whole; B's path numbers
// are raised past A's paths as they will stand in the output.
class Records {
 public:
  explicit Records(Input inputs[2])
      : in_(inputs), size_(std::max(storedRecordBytes(count(0) + count(1)), kCopyChunk)),
        bytes_(std::make_unique_for_overwrite<uint8_t[]>(size_)) {}

  bool read(Failure* failure) {
    SystemError err;
    for (int k = 0; k < 2; ++k) {
      if (!readExactly(*in_[k].file, recordOffset(0), at(k, 0), storedRecordBytes(count(k)),
                       &err)) {
        *failure = Failure::of("read", in_[k].slot.fileName, err);
        return false;
      }
    }
    const uint16_t raise = static_cast<uint16_t>(pathsOf(in_[0].slot.info));
    for (uint32_t k = 0; k < count(1); ++k) {
      uint8_t* r = at(1, k);
      uint16_t path = static_cast<uint16_t>(pathNumberAt(r) + raise);
      r[kPackedNameSize] = static_cast<uint8_t>(path & 0xff);
      r[kPackedNameSize + 1] = static_cast<uint8_t>(path >> 8);
    }
    return true;
  }
  uint32_t count(int k) const { return in_[k].slot.info.header.count; }
  uint8_t* at(int k, uint32_t record) {
    return bytes_.get() + storedRecordBytes((k == 0 ? 0 : count(0)) + record);
  }
  // Once the records are merged the same memory carries the path tables.
  uint8_t* buffer() { return bytes_.get(); }
  size_t size() const { return size_; }

 private:
  Input* in_;
  size_t size_;
  std::unique_ptr<uint8_t[]> bytes_;
};

// One letter group of the output from the same group of both inputs. Each
// input's group is in order in a well-formed index, so the two runs are
// merged; otherwise they are sorted together.
void mergeGroup(const uint8_t* x, uint32_t nx, const uint8_t* y, uint32_t ny, bool inOrder,
                uint8_t* out, std::vector<uint8_t>* scratch) {
  if (!inOrder) {
    memcpy(out, x, storedRecordBytes(nx));
    memcpy(out + storedRecordBytes(nx), y, storedRecordBytes(ny));
    scratch->resize(storedRecordBytes(nx + ny));
    sortStoredRecordsInPlace(out, nx + ny, scratch->data());
    return;
  }
  const uint8_t* xEnd = x + storedRecordBytes(nx);
  const uint8_t* yEnd = y + storedRecordBytes(ny);
  while (x != xEnd && y != yEnd) {
    // Records that compare equal are equal in every byte: either may go first.
    const uint8_t*& next = recordKeyAt(y) < recordKeyAt(x) ? y : x;
    memcpy(out, next, kFileEntrySize);
    out += kFileEntrySize;
    next += kFileEntrySize;
  }
  memcpy(out, x, static_cast<size_t>(xEnd - x));
  memcpy(out + (xEnd - x), y, static_cast<size_t>(yEnd - y));
}

// Count `bytes` from `offset` of one input to `to` of the output, through
// `buffer`.
bool copyBytes(const Input& from, uint64_t offset, uint64_t bytes, File& out, uint64_t to,
               uint8_t* buffer, size_t bufferSize, const std::string& outputName,
               Failure* failure) {
  SystemError err;
  for (uint64_t done = 0; done < bytes;) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(bufferSize, bytes - done));
    if (!readExactly(*from.file, offset + done, buffer, n, &err)) {
      *failure = Failure::of("read", from.slot.fileName, err);
      return false;
    }
    if (!out.writeAt(to + done, buffer, n, &err)) {
      *failure = Failure::of("write", outputName, err.text.empty() ? SystemError{0, "write error"} : err);
      return false;
    }
    done += n;
  }
  return true;
}

// Steps through the 27 groups with both inputs' records in memory, then
// copies both path tables; the output is renamed into place at the end.
bool writeMerged(Host& host, Input inputs[2], const ResolvedName& output,
                 Failure* failure) {
  const std::string& outputName = output.name;
  ReplacementFile out(host);
  SystemError err;
  if (!out.begin(output, &err)) {
    *failure = Failure::of("create", outputName, err);
    return false;
  }

  const IndexInfo& a = inputs[0].slot.info;
  const IndexInfo& b = inputs[1].slot.info;
  IndexHeader header;
  header.count = static_cast<uint16_t>(a.header.count + b.header.count);
  // Header and merged records go out in one write.
  const size_t frontSize = static_cast<size_t>(pathTableOffset(header.count));
  auto front = std::make_unique_for_overwrite<uint8_t[]>(frontSize);
  memset(front.get(), 0, kHeaderSize);
  Records records(inputs);
  std::vector<uint8_t> scratch;
  for (int g = 0; g < kGroupCount; ++g) {
    host.print(kGroupLabels[g]);
    if (g == 0 && !records.read(failure)) {
      host.endLine();
      return false;
    }
    if (g > 0) header.letterStarts[g - 1] = static_cast<uint16_t>(a.bounds[g] + b.bounds[g]);
    uint32_t n[2];
    bool inOrder = true;
    for (int k = 0; k < 2; ++k) {
      const LetterBounds& bounds = inputs[k].slot.info.bounds;
      n[k] = bounds[g + 1] - bounds[g];
      const uint8_t* run = records.at(k, bounds[g]);
      const bool runInOrder = storedRecordsInOrder(run, n[k]);
      inOrder = inOrder && runInOrder;
      if (!allInGroup(run, n[k], g, runInOrder)) {
        host.endLine();
        *failure = misplacedRecords(inputs[k].slot.fileName, "merge");
        return false;
      }
    }
    mergeGroup(records.at(0, a.bounds[g]), n[0], records.at(1, b.bounds[g]), n[1], inOrder,
               front.get() + recordOffset(a.bounds[g] + b.bounds[g]), &scratch);
  }
  host.endLine();
  encodeHeader(header, front.get());

  if (!out.file().writeAt(0, front.get(), frontSize, &err)) {
    *failure = Failure::of("write", outputName, err.text.empty() ? SystemError{0, "write error"} : err);
    return false;
  }
  uint64_t to = frontSize;
  for (int k = 0; k < 2; ++k) {
    const Input& in = inputs[k];
    const IndexInfo& info = in.slot.info;
    uint64_t bytes = uint64_t{pathsOf(info)} * kPathEntrySize;
    if (!copyBytes(in, pathTableOffset(info.header.count), bytes, out.file(), to,
                   records.buffer(), records.size(), outputName, failure))
      return false;
    to += bytes;
  }
  if (out.commit(&err)) return true;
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
    if (!in.file || !readIndexInfo(*in.file, &in.slot.info, &err)) {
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
    if (!file || !readIndexInfo(*file, &output.info, &err)) {
      return reportFailure(host, kMergTool,
                           Failure::of(file ? "read" : "open", outputName, err));
    }
    printSummaryBlock(host, output, form);
  }
  return kExitOk;
}

}  // namespace vorla
