// The lines VORLA-CHEK prints: one per finding, the count of each kind,
// the problems line, and what a repair dropped and changed.
#ifndef VORLA_CHEK_REPORT_H_
#define VORLA_CHEK_REPORT_H_

#include <string>
#include <vector>

#include "chek/index_check.h"
#include "chek/index_repair.h"
#include "platform/host.h"

namespace vorla {

// "Out of order: File # 4      is ARC     .ZIP in path C:\FILES\",
// "Unused      : Path # 5      is C:\OLD\", "Size        : ...".
void printFinding(Host& host, const IndexImage& image, const Finding& finding);
// One line per kind; the disk's kinds only when the disk was looked at.
void printKindCounts(Host& host, const FindingCounts& counts, bool disk);
// "No problems found.", "1 problem found.", "12 problems found."
void printProblemsLine(Host& host, size_t problems);
// What the repair did, one line per change that happened.
void printRepairChanges(Host& host, const IndexImage& image, const FindingCounts& found,
                        const RepairedIndex& repaired);
void printProblemsLeft(Host& host, size_t left);
// "Repaired index written: N files in M paths."
void printRepairWritten(Host& host, const RepairedIndex& repaired);

}  // namespace vorla

#endif  // VORLA_CHEK_REPORT_H_
