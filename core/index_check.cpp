/*
 * Header checks over the file length, the count and the letter bounds, built on recordsInFile and
 * pathTableOffset. checkWholeIndex runs them in a fixed order and turns the first one that fails
 * into a Failure under the caller's action.
 */
#include "core/index_check.h"

#include "core/console_format.h"

namespace vorla {

bool tooShortForHeader(uint64_t fileLength) { return fileLength < kHeaderSize; }

bool shortOfRecords(uint64_t fileLength, uint32_t count) {
  return recordsInFile(fileLength, count) < count;
}

bool wholePathTable(uint64_t fileLength, uint32_t count) {
  uint64_t front = pathTableOffset(count);
  // The length is compared first so the subtraction cannot wrap. A file that ends right after its
  // records has an empty path table, which counts as whole.
  return fileLength >= front && (fileLength - front) % kPathEntrySize == 0;
}

LetterStartFault letterStartFault(const LetterBounds& bounds, int letter) {
  // letter must be 1 to kLetterCount, since the bound before it is read; the bound at kGroupCount
  // is the end that every start must stay within.
  if (bounds[letter] < bounds[letter - 1]) return LetterStartFault::kDecreasing;
  if (bounds[letter] > bounds[kGroupCount]) return LetterStartFault::kBeyondCount;
  return LetterStartFault::kNone;
}

bool letterStartsInOrder(const LetterBounds& bounds) {
  // Each letter is checked against the one before it, so bounds[0] is tested only as the start
  // before A.
  for (int letter = 1; letter <= kLetterCount; ++letter)
    if (letterStartFault(bounds, letter) != LetterStartFault::kNone) return false;
  return true;
}

Failure checkWholeIndex(const IndexInfo& info, const std::string& name,
                        std::string_view action, LetterStarts starts) {
  // Too short is checked first, so a stub file is refused for its length rather than for the
  // header values it cannot hold.
  if (tooShortForHeader(info))
    return Failure::of(action, name, "it is too short to be an index file");
  if (starts == LetterStarts::kInOrder && !letterStartsInOrder(info.bounds))
    return Failure::of(action, name, "its letter starts are out of order");
  // The reason reads "its header counts 1,234 files, more than the file holds", and it names no
  // count of records held.
  if (shortOfRecords(info))
    return Failure::of(action, name, "its header " + countBeyondFile(info.header.count));
  return Failure::none();
}

Failure misplacedRecords(const std::string& name, std::string_view action) {
  return Failure::of(action, name, "its letter starts do not match its records");
}

std::string countBeyondFile(uint32_t count) {
  return "counts " + trimmedCount(count, 8) + " files, more than the file holds";
}

}  // namespace vorla
