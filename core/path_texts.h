// The path texts of an index as reports show them (pathText: trailing
// bytes 0 to 32 and 127 dropped), packed one after another. A record names
// a path by a signed 16-bit number, so only the first 32,768 paths can be
// named, and only they are kept: about a third of the 2 MiB a full table
// takes, and a report line copies its path instead of trimming it again.
#ifndef VORLA_CORE_PATH_TEXTS_H_
#define VORLA_CORE_PATH_TEXTS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/index_file.h"

namespace vorla {

class PathTexts {
 public:
  // Reads the path table of the open index; false when the file cannot be
  // read.
  bool read(File& file, const IndexInfo& info, SystemError* err);
  // The text of a path number; empty when the number names no path.
  // kPathEntrySize bytes from the text's start are always readable, so a
  // line may copy a path by a copy of fixed length.
  std::string_view text(uint16_t pathNumber) const {
    if (!namesPath(pathNumber, starts_.size() - 1)) return std::string_view(texts_.data(), 0);
    return std::string_view(texts_).substr(starts_[pathNumber],
                                           starts_[pathNumber + 1u] - starts_[pathNumber]);
  }
  size_t size() const { return starts_.size() - 1; }

 private:
  // The texts, then kPathEntrySize NUL bytes.
  std::string texts_ = std::string(kPathEntrySize, '\0');
  std::vector<uint32_t> starts_ = {0};  // path k is texts_[starts_[k], starts_[k + 1])
};

}  // namespace vorla

#endif  // VORLA_CORE_PATH_TEXTS_H_
