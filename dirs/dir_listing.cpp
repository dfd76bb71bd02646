#include "dirs/dir_listing.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/dos_name.h"

namespace vorla {

namespace {

bool isBlankOrNul(char c) { return c == ' ' || c == '\0'; }

bool columnHolds(std::string_view line, size_t column, char c) {
  return line.size() >= column && line[column - 1] == c;
}

// Where the first byte that is neither a blank nor a NUL stands, or the
// line's length: eight bytes a step, as a continuation line starts with
// some thirty blanks.
size_t firstNotBlank(std::string_view line) {
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= line.size(); i += 8) {
      uint64_t word;
      memcpy(&word, line.data() + i, 8);
      // A blank (32) or a NUL (0) is the only byte that 0xDF clears.
      uint64_t other = word & 0xDFDFDFDFDFDFDFDFull;
      if (other != 0) return i + static_cast<size_t>(std::countr_zero(other)) / 8;
    }
  }
  while (i < line.size() && isBlankOrNul(line[i])) ++i;
  return i;
}

}  // namespace

LineKind classifyLine(std::string_view line) {
  size_t first = firstNotBlank(line);
  if (first < line.size() && line[first] == '|')
    return LineKind::kContinuationLine;
  if (first == line.size()) return LineKind::kBlankLine;
  if (line.substr(0, kListingNameColumns).find('.') != std::string_view::npos &&
      columnHolds(line, kDateHyphen1, '-') && columnHolds(line, kDateHyphen2, '-'))
    return LineKind::kFileLine;
  return LineKind::kOtherLine;
}

PackedName fileLineKey(std::string_view line) {
  return packDosName(line);  // only its first 12 columns count
}

}  // namespace vorla
