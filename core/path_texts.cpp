#include "core/path_texts.h"

namespace vorla {

bool PathTexts::read(File& file, const IndexInfo& info, std::string* err) {
  texts_.assign(kPathEntrySize, '\0');
  starts_.assign(1, 0);
  if (info.pathCount <= 0) return true;
  const auto kept = static_cast<uint32_t>(std::min<int32_t>(info.pathCount, kMaxPathCount));
  starts_.reserve(kept + 1);
  return readPathPieces(
      file, info,
      [&](const PathEntry* paths, uint32_t count) {
        for (uint32_t k = 0; k < count && size() < kept; ++k) add(paths[k]);
        return size() < kept;
      },
      err);
}

void PathTexts::add(const PathEntry& path) {
  texts_.resize(starts_.back());
  texts_.append(pathView(path));
  starts_.push_back(static_cast<uint32_t>(texts_.size()));
  texts_.append(kPathEntrySize, '\0');
}

}  // namespace vorla
