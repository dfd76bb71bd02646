// The two scans of VORLA-DUPS: names listed twice inside one index, and
// names of index 1 that index 2 lists too. Both rely on records in index
// order and on the letter starts; index 1 is read once, of index 2 only one
// letter group is in memory at a time.
#ifndef VORLA_DUPS_DUPS_SCAN_H_
#define VORLA_DUPS_DUPS_SCAN_H_

#include <string>

#include "core/failure.h"
#include "core/path_texts.h"
#include "core/summary.h"
#include "dups/common_index.h"
#include "dups/kill_step.h"

namespace vorla {

struct DupsSettings {
  bool closeMatch = false;  // /C
  bool makeCommon = false;  // /I
  bool kill = false;        // /K: kill blocks instead of report lines
  KillMode killMode = 0;
  bool quiet = false;       // /Q
};

// slot.paths stays empty: reports and kill blocks take the texts.
struct DupsIndex {
  IndexSlot slot;
  PathTexts paths;
  File* file = nullptr;
};

// Exact match, or isCloseMatch with /C; x is the record being examined.
bool namesMatch(const DupsSettings& settings, const PackedName& x,
                const PackedName& y);

// A read that fails ends a scan with its failure; Esc at a kill question
// ends it as done.
Failure scanOneIndex(Host& host, const DupsSettings& settings,
                     const DupsIndex& index1, CommonIndex& common);
Failure scanTwoIndexes(Host& host, const DupsSettings& settings,
                          const DupsIndex& index1, const DupsIndex& index2,
                          CommonIndex& common);

}  // namespace vorla

#endif  // VORLA_DUPS_DUPS_SCAN_H_
