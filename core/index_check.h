// The checks a tool makes before it rewrites an index from its header: a
// count the file cannot hold would have it write records that were never
// there, letter starts that decrease would break a group-wise copy. Such an
// index is refused and left as it is; readers that only show an index go on
// and stop at the end of the file instead.
#ifndef VORLA_CORE_INDEX_CHECK_H_
#define VORLA_CORE_INDEX_CHECK_H_

#include <string>
#include <string_view>

#include "core/failure.h"
#include "core/index_file.h"

namespace vorla {

enum class LetterStarts {
  kAnyOrder,  // the tool reads the records as one run (the sorter)
  kInOrder,   // the tool copies letter group by letter group (the merger)
};

// A refusal under `action` naming the index, or none. How many of a short
// file's bytes are records and how many paths nobody can tell, so no count
// of records held is given.
Failure checkWholeIndex(const IndexInfo& info, const std::string& name,
                        std::string_view action, LetterStarts starts);

}  // namespace vorla

#endif  // VORLA_CORE_INDEX_CHECK_H_
