#include "list/list_tool.h"

#include "core/command_line.h"
#include "core/console_format.h"
#include "core/file_mask.h"
#include "core/summary.h"

namespace vorla {
namespace {

constexpr size_t kOutputBlock = 1 << 16;

}  // namespace

namespace {

constexpr std::string_view kHelp[] = {
    "VORLA-LIST - No Index File Specified!", "",
    "Syntax: VORLA-LIST indexname[.IDX]  [filemask]  [/Q]", "",
    "Where indexname[.IDX] is the name of the index file to list.",
    " and [filemask] is the file or wildcard match to list.", "",
    "[/Q] supresses the header info from the output."};

}  // namespace

const ToolInfo kListTool = {"VORLA-LIST", "Vorla-List Version 1.10   (12/01/92)",
                            "   List entries in a PCBoard 14.5(a) File Index", kHelp};

int runList(Host& host, const std::string& tail) {
  auto [line, quiet] = startTool(host, kListTool, tail);
  std::string indexName;
  bool named = takeIndexName(line, &indexName);
  FileMask mask = packFileMask(nextWord(line));
  if (!named) return showHelp(host, kListTool);
  ResolvedName resolved = resolveDosName(host, indexName);
  if (Failure f = findInput(host, resolved); f.failed()) return reportFailure(host, kListTool, f);

  SystemError err;
  std::unique_ptr<File> file = openFile(host, resolved, OpenMode::kRead, &err);
  IndexSlot slot;
  slot.fileName = indexName;
  SummaryForm form = quiet ? SummaryForm::kNone : SummaryForm::kWithSearchMask;
  if (!file || !readIndexSlot(*file, &slot, &err))
    return reportFailure(host, kListTool, Failure::of("read", indexName, err));
  printSummaryBlock(host, slot, form, mask.display);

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
  if (!reader.ok())
    return reportFailure(host, kListTool, Failure::of("read", indexName, reader.error()));
  return kExitOk;
}

}  // namespace vorla
