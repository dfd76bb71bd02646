// An index as VORLA-CHEK reads it: the header as stored, and the records
// and paths of the layout the checks work on. That layout is the header's
// own when the file holds its count; when the count claims more records
// than the file holds, it is the largest count not above it for which the
// bytes after that many records are whole 64-byte paths and every one of
// those records names one of them (the count a repair writes).
#ifndef VORLA_CHEK_INDEX_IMAGE_H_
#define VORLA_CHEK_INDEX_IMAGE_H_

#include <string>
#include <vector>

#include "core/index_file.h"

namespace vorla {

struct IndexImage {
  IndexInfo info;              // header, letter bounds and length as stored
  uint32_t recordsInFile = 0;  // whole records after the header, up to count
  bool hasLayout = false;      // false: too short, or no count fits the file
  uint32_t count = 0;          // records of the layout
  std::vector<FileEntry> records;
  std::vector<PathEntry> paths;
  uint64_t trailingBytes = 0;  // after the last whole path
};

bool readIndexImage(File& file, IndexImage* image, SystemError* err);

// The image of a well-formed index held in memory (records and paths as
// given, letter starts from the records).
IndexImage imageOf(const std::vector<FileEntry>& records,
                   const std::vector<PathEntry>& paths);

}  // namespace vorla

#endif  // VORLA_CHEK_INDEX_IMAGE_H_
