// The summary block a tool prints about an index before it works on it
// (file and path counts, the spread over the 27 letter groups), and the
// line that shows one file of an index.
#ifndef VORLA_CORE_SUMMARY_H_
#define VORLA_CORE_SUMMARY_H_

#include <array>
#include <cstring>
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
  // Inline: a report writes one a line, and the call cost as much as the copies.
  // `name` is the 11 bytes of a packed name, as stored.
  char* put(char* out, uint32_t fileNumber, const uint8_t* name, const char* path,
            size_t pathLength) const {
    // The number's zone, the name and the extension sit at fixed offsets
    // from the end of the head: "File # nnnnnn is NNNNNNNN.EEE in path ".
    memcpy(out, head_, kEntryLineFixedSize);
    char* fields = out + headSize_ - 38;
    putNumberZone(fields + 7, fileNumber);
    memcpy(fields + 17, name, 8);
    memcpy(fields + 26, name + 8, 3);
    char* end = out + headSize_;
    memcpy(end, path, kPathEntrySize);
    end += pathLength;
    memcpy(end, "\r\n", 2);
    return end + 2;
  }

 private:
  static void putNumberZone(char* out, uint32_t value);
  char head_[kEntryLineFixedSize];  // the line up to its path, fields blank
  size_t headSize_;
};

// "000" to "999", built by the compiler: a table lookup instead of three
// divisions per group.
inline constexpr std::array<char, 3000> kThreeDigits = [] {
  std::array<char, 3000> digits{};
  for (int v = 0; v < 1000; ++v) {
    digits[3 * v] = static_cast<char>('0' + v / 100);
    digits[3 * v + 1] = static_cast<char>('0' + v / 10 % 10);
    digits[3 * v + 2] = static_cast<char>('0' + v % 10);
  }
  return digits;
}();

// The zone of a number from 100,000 up, over seven blanks.
void putLargeNumberZone(char* out, uint32_t value);

// The seven columns of a file number's zone: the number as trimmedCount
// gives it, then blanks. Only stores of fixed length, each over the last:
// building the zone aside and copying it in made every line wait for bytes
// still on their way to memory.
inline void EntryLineWriter::putNumberZone(char* out, uint32_t value) {
  memcpy(out, "       ", 7);
  if (value >= 100000) {
    putLargeNumberZone(out, value);
    return;
  }
  uint32_t high = value < 1000 ? value : value / 1000;
  size_t skip = high >= 100 ? 0 : high >= 10 ? 1 : 2;
  // Three bytes where 3 - skip are digits; what follows them is written next.
  memcpy(out, kThreeDigits.data() + 3 * high + skip, 3);
  if (value < 1000) {
    memcpy(out + 3 - skip, "   ", 3);
    return;
  }
  out[3 - skip] = ',';
  memcpy(out + 4 - skip, kThreeDigits.data() + 3 * (value % 1000), 3);
}

}  // namespace vorla

#endif  // VORLA_CORE_SUMMARY_H_
