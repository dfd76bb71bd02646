#include "core/index_check.h"

#include "core/console_format.h"

namespace vorla {

Failure checkWholeIndex(const IndexInfo& info, const std::string& name,
                        std::string_view action, LetterStarts starts) {
  if (info.fileLength < kHeaderSize)
    return Failure::of(action, name, "it is too short to be an index file");
  if (starts == LetterStarts::kInOrder) {
    for (int g = 0; g < kGroupCount; ++g) {
      if (info.bounds[g] > info.bounds[g + 1])
        return Failure::of(action, name, "its letter starts are out of order");
    }
  }
  if (info.fileLength < pathTableOffset(info.header.count))
    return Failure::of(action, name,
                       "its header counts " + trimmedCount(info.header.count, 8) +
                           " files, more than the file holds");
  return Failure::none();
}

}  // namespace vorla
