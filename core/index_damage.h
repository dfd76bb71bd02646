// The damage that makes an index unsafe for a tool that trusts its header
// (the sorter rewrites count records, the merger copies letter group by
// letter group), and the messages with which such an index is refused.
#ifndef VORLA_CORE_INDEX_DAMAGE_H_
#define VORLA_CORE_INDEX_DAMAGE_H_

#include "core/index_file.h"
#include "core/summary.h"
#include "platform/host.h"

namespace vorla {

enum class IndexDamage {
  kNone,
  kTooShort,                // shorter than the header
  kShortOfRecords,          // the count claims more records than the file holds
  kLetterStartsOutOfOrder,  // a letter start decreases or passes the count
  kLetterStartsMismatch,    // a record lies outside the group its header gives it
};

bool tooShortForHeader(const IndexInfo& info);
bool shortOfRecords(const IndexInfo& info);
// 0 <= start A <= ... <= start Z <= count.
bool letterStartsInOrder(const LetterBounds& bounds);

// The first damage found, in the order: too short, (letter starts out of
// order, when asked), short of records.
IndexDamage headerDamage(const IndexInfo& info, bool checkLetterStarts);

// One line: "\"MAIN.IDX\" is damaged: ...!"; nothing for kNone.
void printDamage(Host& host, const IndexSlot& slot, IndexDamage damage);

}  // namespace vorla

#endif  // VORLA_CORE_INDEX_DAMAGE_H_
