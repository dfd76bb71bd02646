// The checks of VORLA-CHEK over an index image: its size, letter starts,
// records and paths, and, when the disk was looked at, the folders and
// files it names. Each finding is one line of the report; they come in
// the order of their kinds, and within a kind in file order.
#ifndef VORLA_CHEK_INDEX_CHECK_H_
#define VORLA_CHEK_INDEX_CHECK_H_

#include <array>
#include <cstdint>
#include <vector>

#include "chek/index_image.h"

namespace vorla {

enum class FindingKind {
  kSize,
  kLetterStart,
  kOrder,         // a record below the one before it
  kName,          // not a DOS name as stored
  kPathNumber,    // outside the path table
  kTwinEntry,     // the same name in the same path again
  kNotFolder,     // a path that is not a DOS folder
  kLowerCasePath,
  kTwinPath,      // the same path text again, ignoring letter case
  kUnusedPath,
  kFolderNotThere,  // on disk
  kMissingFile,     // on disk
};
constexpr int kFindingKinds = 12;

enum class SizeFault { kTooShort, kShortOfRecords, kTrailingBytes };
enum class StartFault { kDecreasing, kBeyondCount, kMisplaced };

struct Finding {
  FindingKind kind;
  uint32_t number = 0;  // record or path number from 0, or the letter (1 = A)
  int fault = 0;        // SizeFault, StartFault or NameFault
  int64_t value = 0;    // what was found (a length, a letter start)
  int64_t expected = 0; // what it is measured against
};

// What the disk holds of an image's paths and records (disk_check.h).
struct DiskState {
  std::vector<bool> folderThere;  // by path number
  std::vector<bool> fileMissing;  // by record number
};

// Every finding about the image; with a disk state, the disk's too.
std::vector<Finding> checkIndex(const IndexImage& image, const DiskState* disk);

// Whether checkIndex without the disk would find nothing, learnt without
// reading the whole index into memory; false from it settles nothing (the
// full check then tells what is wrong). Fails only when the file cannot be
// read.
bool indexIsClean(File& file, const IndexInfo& info, bool* clean, SystemError* err);

// What the streamed check asks of each path, in one pass over its 64
// bytes: whether its text (pathView) is a DOS folder without a letter a to
// z, and a hash of that text, the same whatever bytes pad the record.
struct PathSums {
  bool sound;
  uint64_t hash;
};
PathSums soundPathSums(const PathEntry& path);

using FindingCounts = std::array<uint32_t, kFindingKinds>;
FindingCounts countFindings(const std::vector<Finding>& findings);

}  // namespace vorla

#endif  // VORLA_CHEK_INDEX_CHECK_H_
