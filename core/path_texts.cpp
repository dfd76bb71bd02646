#include "core/path_texts.h"

#include <algorithm>

namespace vorla {

bool PathTexts::read(File& file, const IndexInfo& info, std::string* err) {
  texts_.clear();
  starts_.assign(1, 0);
  const auto kept =
      static_cast<uint32_t>(std::clamp<int32_t>(info.pathCount, 0, kMaxPathCount));
  starts_.reserve(kept + 1);
  bool read = readPathPieces(
      file, info,
      [&](const PathEntry* paths, uint32_t count) {
        for (uint32_t k = 0; k < count && size() < kept; ++k) {
          texts_.append(reinterpret_cast<const char*>(paths[k].bytes.data()),
                        pathTextLength(paths[k]));
          starts_.push_back(static_cast<uint32_t>(texts_.size()));
        }
        return size() < kept;
      },
      err);
  texts_.append(kPathEntrySize, '\0');
  return read;
}

}  // namespace vorla
