// The summary block a tool prints about an index before it works on it
// (file and path counts, the spread over the 27 letter groups), and the
// line that shows one file of an index.
#ifndef VORLA_CORE_SUMMARY_H_
#define VORLA_CORE_SUMMARY_H_

#include <string>
#include <vector>

#include "core/index_file.h"
#include "platform/host.h"

namespace vorla {

// What a tool learns about one open index.
struct IndexSlot {
  std::string fileName;  // as taken from the command line, with extension
  IndexInfo info;
  std::vector<PathEntry> paths;
};

enum class SummaryForm {
  kFull,            // files, paths, breakdown (merger, duplicate finder)
  kWithSearchMask,  // as full, the paths line ends with the mask (lister)
  kFilesOnly,       // the files line and an empty line (sorter)
  kNone,            // /Q
};

// Reads header, letter bounds and path table of the open index into the
// slot.
bool readIndexSlot(File& file, IndexSlot* slot, std::string* err);
void printSummaryBlock(Host& host, const IndexSlot& slot, SummaryForm form,
                       const std::string& displayMask = {});

// "File # 7      is FOO     .TXT in path C:\FILES\"; with a prefix, the
// prefix padded or cut to 12 and ": " come first. A null path prints as an
// empty path text.
void printEntryLine(Host& host, uint32_t fileNumber, const PackedName& name,
                    const PathEntry* path, const std::string& prefix = {});
// The same line without prefix and line end at `out`, which has room for
// kEntryLineSize bytes; gives its end. A path text longer than a path
// record is cut to one.
constexpr size_t kEntryLineSize = 38 + kPathEntrySize;
char* putEntryLine(char* out, uint32_t fileNumber, const uint8_t* name,
                   std::string_view pathText);
// The same line as printed from column 0, without its line end, appended
// to `out` by direct copies: the form for tools that print many of them.
void appendEntryLine(std::string& out, uint32_t fileNumber,
                     const PackedName& name, std::string_view pathText,
                     std::string_view prefix = {});

}  // namespace vorla

#endif  // VORLA_CORE_SUMMARY_H_
