#include "list/list_tool.h"

#include <cstring>
#include <memory>

#include "core/command_line.h"
#include "core/console_format.h"
#include "core/file_mask.h"
#include "core/path_texts.h"
#include "core/summary.h"

namespace vorla {
namespace {

constexpr size_t kOutputBlock = 1 << 17;
constexpr uint32_t kAhead = 32;  // records between a path text asked for and its line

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
  if (!file || !readIndexInfo(*file, &slot.info, &err))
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
  // Lines are put straight into a block that goes out whenever it is
  // nearly full; each starts at column 0, the summary having ended its
  // own. The path texts are read at the first line that shows one.
  PathTexts paths;
  bool pathsRead = false;
  const EntryLineWriter lineWriter({});
  auto block = std::make_unique_for_overwrite<char[]>(kOutputBlock);
  size_t used = 0;
  const bool everyName = mask.display == "????????.???";
  const MaskWords words = maskWords(mask.packed);
  uint32_t record = first;
  bool pathsFailed = false;
  bool read = first >= last || readRecordPieces(
      *file, first, last - first,
      [&](const uint8_t* records, uint32_t count) {
        for (uint32_t k = 0; k < count; ++k, ++record) {
          const uint8_t* r = records + size_t{kFileEntrySize} * k;
          if (!everyName && !matchesMask(words, r)) continue;
          if (!pathsRead) {
            if (!paths.read(*file, slot.info, &err)) {
              pathsFailed = true;
              return false;
            }
            pathsRead = true;
          }
          // Records name their paths in no order: the text of a record
          // further on is asked for now, so that its line need not wait.
          if (k + kAhead < count) paths.prefetch(pathNumberAt(r + size_t{kFileEntrySize} * kAhead));
          std::string_view path = paths.text(pathNumberAt(r));
          char* end = lineWriter.put(block.get() + used, record + 1, r, path.data(), path.size());
          used = static_cast<size_t>(end - block.get());
          if (used > kOutputBlock - kEntryLineRoom) {
            host.printLines(std::string_view(block.get(), used));
            used = 0;
          }
        }
        return true;
      },
      &err);
  host.printLines(std::string_view(block.get(), used));
  if (!read || pathsFailed)
    return reportFailure(host, kListTool, Failure::of("read", indexName, err));
  return kExitOk;
}

}  // namespace vorla
