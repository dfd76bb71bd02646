#include "core/path_texts.h"

#include <algorithm>
#include <cstring>

namespace vorla {

bool PathTexts::read(File& file, const IndexInfo& info, SystemError* err) {
  texts_.clear();
  starts_.assign(1, 0);
  const auto kept =
      static_cast<uint32_t>(std::clamp<int32_t>(info.pathCount, 0, kMaxPathCount));
  starts_.reserve(kept + 1);
  // Room for the longest texts, of which only the pages written are ever
  // touched: no growth copies the texts read so far.
  texts_.reserve(size_t{kept} * kPathEntrySize + kPathEntrySize);
  bool read = readPathPieces(
      file, info,
      [&](const PathEntry* paths, uint32_t count) {
        count = std::min<uint32_t>(count, kept - static_cast<uint32_t>(size()));
        // Room for every path whole, each copied as 64 bytes and cut to
        // its length; the room left over is given back below.
        size_t end = texts_.size();
        texts_.resize(end + size_t{count} * kPathEntrySize);
        for (uint32_t k = 0; k < count; ++k) {
          memcpy(texts_.data() + end, paths[k].bytes.data(), kPathEntrySize);
          end += pathTextLength(paths[k]);
          starts_.push_back(static_cast<uint32_t>(end));
        }
        texts_.resize(end);
        return size() < kept;
      },
      err);
  texts_.append(kPathEntrySize, '\0');
  return read;
}

}  // namespace vorla
