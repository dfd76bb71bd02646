#include "core/path_texts.h"

#include <algorithm>
#include <cstring>

namespace vorla {

const char PathTexts::kNoTexts[kPathEntrySize] = {};

bool PathTexts::read(File& file, const IndexInfo& info, SystemError* err) {
  starts_.assign(1, 0);
  const auto kept =
      static_cast<uint32_t>(std::clamp<int32_t>(info.pathCount, 0, kMaxPathCount));
  starts_.reserve(kept + 1);
  // Room for the longest texts, of which only the pages written are ever
  // touched.
  texts_ = std::make_unique_for_overwrite<char[]>(size_t{kept} * kPathEntrySize + kPathEntrySize);
  size_t end = 0;
  bool read = readPathPieces(
      file, info,
      [&](const PathEntry* paths, uint32_t count) {
        count = std::min<uint32_t>(count, kept - static_cast<uint32_t>(size()));
        // Each path copied whole and cut to its length: the next one is
        // written over the rest.
        for (uint32_t k = 0; k < count; ++k) {
          memcpy(texts_.get() + end, paths[k].bytes.data(), kPathEntrySize);
          end += pathTextLength(paths[k]);
          starts_.push_back(static_cast<uint32_t>(end));
        }
        return size() < kept;
      },
      err);
  memset(texts_.get() + end, 0, kPathEntrySize);
  return read;
}

}  // namespace vorla
