// What an index's header must keep to be trusted, and the refusals that
// name a header that does not. Every tool that checks a header asks here:
// the sorter and the merger before they rewrite an index from it (such an
// index is refused and left as it is: a count the file cannot hold would
// have them write records that were never there, letter starts that
// decrease would break a group-wise copy), VORLA-CHEK for its findings,
// the editor before it rewrites the index it edits. Readers that only show
// an index go on and stop at the end of the file instead.
#ifndef VORLA_CORE_INDEX_CHECK_H_
#define VORLA_CORE_INDEX_CHECK_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/failure.h"
#include "core/index_file.h"

namespace vorla {

bool tooShortForHeader(uint64_t fileLength);
// The count claims more records than the file holds after the header.
bool shortOfRecords(uint64_t fileLength, uint32_t count);
// The bytes after `count` records are whole 64-byte paths, none cut short.
bool wholePathTable(uint64_t fileLength, uint32_t count);

inline bool tooShortForHeader(const IndexInfo& info) { return tooShortForHeader(info.fileLength); }
inline bool shortOfRecords(const IndexInfo& info) {
  return shortOfRecords(info.fileLength, info.header.count);
}

// A letter's start (letter 1 = A) against the start before it and the
// count. The starts are in order, 0 <= A <= ... <= Z <= count, exactly
// when no letter has a fault.
enum class LetterStartFault { kNone, kDecreasing, kBeyondCount };
LetterStartFault letterStartFault(const LetterBounds& bounds, int letter);
bool letterStartsInOrder(const LetterBounds& bounds);

enum class LetterStarts {
  kAnyOrder,  // the tool reads the records as one run (the sorter)
  kInOrder,   // the tool copies letter group by letter group (the merger)
};

// A refusal under `action` naming the index, or none; the first damage in
// the order: too short, (letter starts out of order, when asked), short of
// records. How many of a short file's bytes are records and how many paths
// nobody can tell, so no count of records held is given.
Failure checkWholeIndex(const IndexInfo& info, const std::string& name,
                        std::string_view action, LetterStarts starts);
// The refusal of an index whose letter group holds a record of another
// letter, found while copying it group by group.
Failure misplacedRecords(const std::string& name, std::string_view action);
// "counts 1,234 files, more than the file holds": why an index short of
// records is refused, in every tool's words for it.
std::string countBeyondFile(uint32_t count);

}  // namespace vorla

#endif  // VORLA_CORE_INDEX_CHECK_H_
