#include "dirs/dir_listing.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/dos_name.h"

namespace vorla {

namespace {

bool isBlankOrNul(char c) { return c == ' ' || c == '\0'; }

bool columnHolds(std::string_view line, size_t column, char c) {
  return line.size() >= column && line[column - 1] == c;
}

// Where the first byte that is neither a blank nor a NUL stands, or the
// line's length: sixteen or eight bytes a step, as a continuation line
// starts with some thirty blanks.
size_t firstNotBlank(std::string_view line) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i nul = _mm_setzero_si128();
  for (; i + 16 <= line.size(); i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
    unsigned blanks = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(v, nul))));
    if (blanks != 0xffff) return i + static_cast<size_t>(std::countr_zero(~blanks));
  }
#endif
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

// A dot among the 12 bytes at p, by two loads.
bool hasDot(const char* p) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  uint64_t base;
  uint32_t ext;
  memcpy(&base, p, sizeof base);
  memcpy(&ext, p + 8, sizeof ext);
  // A byte of the dots is zero where the name has a dot.
  uint64_t a = base ^ (kOnes * '.');
  uint64_t b = (uint64_t{ext} | uint64_t{0xffffffff} << 32) ^ (kOnes * '.');
  return (((a - kOnes) & ~a) | ((b - kOnes) & ~b)) & (kOnes * 0x80);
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

LineKind classifyLine(std::string_view line, NameKey* key) {
  // A line long enough to be a file line whose first byte is neither a
  // blank, a NUL nor a "|" is a file line or another line, and its first
  // 29 bytes tell which.
  if (line.size() >= kDateHyphen2 && !isBlankOrNul(line[0]) && line[0] != '|') {
    if (line[kDateHyphen1 - 1] != '-' || line[kDateHyphen2 - 1] != '-' || !hasDot(line.data()))
      return LineKind::kOtherLine;
    *key = dosNameKey(line);
    return LineKind::kFileLine;
  }
  LineKind kind = classifyLine(line);
  if (kind == LineKind::kFileLine) *key = dosNameKey(line);
  return kind;
}

PackedName fileLineKey(std::string_view line) {
  return packDosName(line);  // only its first 12 columns count
}

}  // namespace vorla
