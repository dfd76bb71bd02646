#include "chek/index_image.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/index_check.h"

namespace vorla {
namespace {

// Paths a record needs to be inside the table: its number + 1, or more
// than any table holds when the number is negative as a signed word.
int64_t pathsNeeded(const FileEntry& entry) {
  int32_t number = signedPathNumber(entry.pathNumber);
  return number < 0 ? std::numeric_limits<int64_t>::max() : int64_t{number} + 1;
}

// The largest count up to `limit` whose records leave whole paths behind
// and all name one of them; false when there is none.
bool fittingCount(const IndexImage& image, uint32_t limit, uint32_t* count) {
  std::vector<int64_t> needed(limit + 1, 0);  // by the first n records
  for (uint32_t k = 0; k < limit; ++k)
    needed[k + 1] = std::max(needed[k], pathsNeeded(image.records[k]));
  for (uint32_t n = limit + 1; n-- > 0;) {
    if (!wholePathTable(image.info.fileLength, n)) continue;
    if (needed[n] <= pathCountFor(image.info.fileLength, n)) {
      *count = n;
      return true;
    }
  }
  return false;
}

}  // namespace

bool readIndexImage(File& file, IndexImage* image, SystemError* err) {
  *image = IndexImage();
  if (!readIndexInfo(file, &image->info, err)) return false;
  if (tooShortForHeader(image->info)) return true;
  image->recordsInFile = recordsInFile(image->info);
  if (!readRecords(file, 0, image->recordsInFile, &image->records, err)) return false;
  uint32_t count = image->info.header.count;
  if (shortOfRecords(image->info) &&
      !fittingCount(*image, static_cast<uint32_t>(image->records.size()), &count))
    return true;
  image->hasLayout = true;
  image->count = count;
  image->records.resize(count);
  IndexInfo layout = image->info;
  layout.header.count = static_cast<uint16_t>(count);
  layout.pathCount = pathCountFor(layout.fileLength, count);
  if (!readPathTable(file, layout, &image->paths, err)) return false;
  image->trailingBytes =
      image->info.fileLength - pathTableOffset(count) - uint64_t{kPathEntrySize} * image->paths.size();
  return true;
}

IndexImage imageOf(const std::vector<FileEntry>& records,
                   const std::vector<PathEntry>& paths) {
  IndexImage image;
  image.info.header = headerForRecords(records);
  image.info.bounds = makeLetterBounds(image.info.header);
  image.info.fileLength = pathTableOffset(image.info.header.count) +
                          uint64_t{kPathEntrySize} * paths.size();
  image.info.pathCount = static_cast<int32_t>(paths.size());
  image.recordsInFile = image.info.header.count;
  image.hasLayout = true;
  image.count = image.info.header.count;
  image.records = records;
  image.paths = paths;
  return image;
}

}  // namespace vorla
