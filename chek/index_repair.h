// The repaired form of an index: the records of its layout with upper-cased
// names, without entries whose names are still not DOS names, whose path
// numbers are outside the table, that are second copies in one path or,
// when the disk was looked at, whose files are missing from folders that
// are there; the paths those entries use, in their order, each once,
// upper-cased and closed with a backslash (a path without a drive stays as
// it is); the records in the sorter's order.
#ifndef VORLA_CHEK_INDEX_REPAIR_H_
#define VORLA_CHEK_INDEX_REPAIR_H_

#include <vector>

#include "chek/index_check.h"
#include "chek/index_image.h"

namespace vorla {

struct RepairCounts {
  uint32_t namesUpperCased = 0;
  uint32_t droppedNames = 0;
  uint32_t droppedPathNumbers = 0;
  uint32_t droppedTwins = 0;
  uint32_t droppedMissing = 0;
  uint32_t pathsUpperCased = 0;
  uint32_t pathsClosed = 0;       // given their closing backslash
  uint32_t twinPathsJoined = 0;   // among the paths kept
  uint32_t pathsDropped = 0;      // no entry kept uses them
};

struct RepairedIndex {
  std::vector<FileEntry> records;
  std::vector<PathEntry> paths;
  std::vector<uint32_t> sourcePath;  // each path's number in the old index
  IndexHeader header;
  RepairCounts counts;
};

// False when the image has no layout to repair (too short, or no count
// fits its file).
bool repairIndex(const IndexImage& image, const DiskState* disk, RepairedIndex* out);

// What the disk holds of the repaired index, known from the old one's.
DiskState repairedDiskState(const RepairedIndex& repaired, const DiskState& old);

}  // namespace vorla

#endif  // VORLA_CHEK_INDEX_REPAIR_H_
