#include "core/path_texts.h"

#include <algorithm>
#include <cstring>

namespace vorla {

const char PathTexts::kNoTexts[kPathEntrySize] = {};
const uint32_t PathTexts::kNoStarts[1] = {0};

bool PathTexts::read(File& file, const IndexInfo& info, SystemError* err) {
  const auto kept =
      static_cast<uint32_t>(std::clamp<int32_t>(info.pathCount, 0, kMaxPathCount));
  starts_ = std::make_unique_for_overwrite<uint32_t[]>(kept + 1);
  starts_[0] = 0;
  count_ = 0;
  // Room for the longest texts, of which only the pages written are ever
  // touched.
  texts_ = std::make_unique_for_overwrite<char[]>(size_t{kept} * kPathEntrySize + kPathEntrySize);
  char* const texts = texts_.get();
  uint32_t* const starts = starts_.get();
  uint32_t end = 0;
  uint32_t done = 0;
  bool read = readPathPieces(
      file, info,
      [&](const PathEntry* paths, uint32_t count) {
        count = std::min<uint32_t>(count, kept - done);
        // Each path copied whole and cut to its length: the next one is
        // written over the rest.
        for (uint32_t k = 0; k < count; ++k) {
          memcpy(texts + end, paths[k].bytes.data(), kPathEntrySize);
          end += static_cast<uint32_t>(pathTextLength(paths[k]));
          starts[done + k + 1] = end;
        }
        done += count;
        return done < kept;
      },
      err);
  count_ = done;
  memset(texts + end, 0, kPathEntrySize);
  return read;
}

}  // namespace vorla
