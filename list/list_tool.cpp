#include "list/list_tool.h"

#include "core/command_line.h"
#include "core/console_format.h"
#include "core/summary.h"

namespace vorla {
namespace {

constexpr size_t kOutputBlock = 1 << 16;

}  // namespace

const ToolInfo kListTool = {
    "VORLA-LIST", "Vorla-List Version 1.10   (12/01/92)",
    "   List entries in a PCBoard 14.5(a) File Index"};

int runList(Host& host, const std::string& tail) {
  CommandLine line = makeCommandLine(tail);
  bool quiet = removeSwitch(line, "/Q") != 0;
  if (!quiet) printBanner(host, kListTool);
  std::string indexName = addDefaultExtension(nextWord(line), "IDX");
  FileMask mask = packFileMask(nextWord(line));

  if (indexName == ".IDX") {
    printHelp(host, {"VORLA-LIST - No Index File Specified!", "",
                     "Syntax: VORLA-LIST indexname[.IDX]  [filemask]  [/Q]", "",
                     "Where indexname[.IDX] is the name of the index file to list.",
                     " and [filemask] is the file or wildcard match to list.", "",
                     "[/Q] supresses the header info from the output."});
    return kExitUsage;
  }
  if (!openForReadingTest(host, indexName)) {
    reportNotFound(host, kListTool.name, indexName);
    return kExitFailure;
  }

  std::string err;
  std::unique_ptr<File> file = openFile(host, indexName, OpenMode::kRead, &err);
  IndexSlot slot;
  slot.fileName = indexName;
  SummaryForm form = quiet ? SummaryForm::kNone : SummaryForm::kWithSearchMask;
  if (!file || !loadIndexSummary(host, *file, &slot, form, &err, mask.display)) {
    host.reportFailure(kListTool.name, "read", indexName, err);
    return kExitFailure;
  }

  // A mask with a fixed first byte is searched in that byte's group only.
  const LetterBounds& bounds = slot.info.bounds;
  uint32_t first = bounds[0], last = bounds[kGroupCount];
  if (mask.packed[0] != '?') {
    int g = letterIndex(mask.packed[0]);
    first = bounds[g];
    last = bounds[g + 1];
  }
  // Lines go out in large blocks; each starts at column 0, the summary
  // having ended its own.
  RecordReader reader(*file, first);
  FileEntry entry;
  std::string lines;
  lines.reserve(kOutputBlock + 256);
  const bool everyName = mask.display == "????????.???";
  for (uint32_t record = first; record < last && reader.next(&entry); ++record) {
    if (!everyName && !matchPackedName(mask.packed, entry.name)) continue;
    const PathEntry* path = pathFor(slot.paths, entry.pathNumber);
    appendEntryLine(lines, record + 1, entry.name,
                    path ? pathView(*path) : std::string_view());
    lines += "\r\n";
    if (lines.size() >= kOutputBlock) {
      host.printLines(lines);
      lines.clear();
    }
  }
  host.printLines(lines);
  if (!reader.ok()) {
    host.reportFailure(kListTool.name, "read", indexName, reader.error());
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace vorla
