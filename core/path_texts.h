// The path texts of an index as reports show them (pathText: trailing
// bytes 0 to 32 and 127 dropped), packed one after another. A record names
// a path by a signed 16-bit number, so only the first 32,768 paths can be
// named, and only they are kept: about a third of the 2 MiB a full table
// takes, and a report line copies its path instead of trimming it again.
#ifndef VORLA_CORE_PATH_TEXTS_H_
#define VORLA_CORE_PATH_TEXTS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/index_file.h"

namespace vorla {

// What a lookup needs, as three plain values: a scan keeps them in
// registers, where a PathTexts reached through a reference is read again
// after every byte a report line stores.
class PathTextsView {
 public:
  PathTextsView(const char* texts, const uint32_t* starts, size_t count)
      : texts_(texts), starts_(starts), count_(count) {}
  // The text of a path number; empty when the number names no path.
  // kPathEntrySize bytes from the text's start are always readable, so a
  // line may copy a path by a copy of fixed length.
  std::string_view text(uint16_t pathNumber) const {
    if (!namesPath(pathNumber, count_)) return std::string_view(texts_, 0);
    return std::string_view(texts_ + starts_[pathNumber],
                            starts_[pathNumber + 1u] - starts_[pathNumber]);
  }
  // Asks for a text's bytes ahead of its use: a report names its paths in
  // no order, and each line would otherwise wait for memory. Always inline:
  // a call to a function that only prefetches is dropped as doing nothing.
#if defined(__GNUC__) || defined(__clang__)
  [[gnu::always_inline]]
#endif
  void prefetch(uint16_t pathNumber) const {
    prefetchBytes(text(pathNumber).data());
  }

 private:
  const char* texts_;
  const uint32_t* starts_;
  size_t count_;
};

class PathTexts {
 public:
  // Reads the path table of the open index; false when the file cannot be
  // read.
  bool read(File& file, const IndexInfo& info, SystemError* err);
  PathTextsView view() const { return PathTextsView(texts(), starts(), count_); }
  std::string_view text(uint16_t pathNumber) const { return view().text(pathNumber); }
  size_t size() const { return count_; }
#if defined(__GNUC__) || defined(__clang__)
  [[gnu::always_inline]]
#endif
  void prefetch(uint16_t pathNumber) const {
    view().prefetch(pathNumber);
  }

 private:
  static const char kNoTexts[kPathEntrySize];  // NUL bytes, before a read
  static const uint32_t kNoStarts[1];  // {0}
  const char* texts() const { return texts_ ? texts_.get() : kNoTexts; }
  const uint32_t* starts() const { return starts_ ? starts_.get() : kNoStarts; }
  // The texts, then kPathEntrySize NUL bytes; never zero-filled first, as
  // every byte before them is a copy.
  std::unique_ptr<char[]> texts_;
  std::unique_ptr<uint32_t[]> starts_;  // path k is texts_[starts_[k], starts_[k + 1])
  size_t count_ = 0;
};

}  // namespace vorla

#endif  // VORLA_CORE_PATH_TEXTS_H_
