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
bool readIndexSlot(File& file, IndexSlot* slot, SystemError* err);
void printSummaryBlock(Host& host, const IndexSlot& slot, SummaryForm form,
                       const std::string& displayMask = {});

// "File # 7      is FOO     .TXT in path C:\FILES\"; with a prefix, the
// prefix padded or cut to 12 and ": " come first. A null path prints as an
// empty path text.
void printEntryLine(Host& host, uint32_t fileNumber, const PackedName& name,
                    const PathEntry* path, const std::string& prefix = {});
// The same line as printed from column 0, without its line end, appended
// to `out` by direct copies: the form for tools that print many of them.
void appendEntryLine(std::string& out, uint32_t fileNumber,
                     const PackedName& name, std::string_view pathText,
                     std::string_view prefix = {});
// The most an entry line takes besides its path text: prefix, ": " and the
// fields between.
constexpr size_t kEntryLineFixedSize = 14 + 38;
// The same line written at `out`, which has room for kEntryLineFixedSize
// and the path text; returns where the line ends.
char* putEntryLine(char* out, uint32_t fileNumber, const PackedName& name,
                   std::string_view pathText, std::string_view prefix = {});

// Entry lines of one prefix written in place by copies of fixed length:
// the text between the fields is laid out once. A line and its CR LF take
// at most kEntryLineRoom bytes.
constexpr size_t kEntryLineRoom = kEntryLineFixedSize + kPathEntrySize + 2;
class EntryLineWriter {
 public:
  explicit EntryLineWriter(std::string_view prefix);
  // Writes the line and its CR LF at `out`, which has room for
  // kEntryLineRoom bytes, and returns where they end. The path is copied as
  // kPathEntrySize bytes from `path`, which must all be readable (PathTexts
  // keeps them so), of which the first `pathLength` count.
  char* put(char* out, uint32_t fileNumber, const PackedName& name, const char* path,
            size_t pathLength) const;

 private:
  char head_[kEntryLineFixedSize];  // the line up to its path, fields blank
  size_t headSize_;
};

}  // namespace vorla

#endif  // VORLA_CORE_SUMMARY_H_
