#include "core/close_match.h"

#include <bit>
#include <cstring>

namespace vorla {
namespace {

bool isDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// The base names as one word each, byte 0 the lowest: a report compares
// every record, and a byte loop cost more than the rest of the line.
uint64_t baseWord(const uint8_t* name) {
  uint64_t w;
  memcpy(&w, name, 8);
  if constexpr (std::endian::native == std::endian::big) w = reversedBytes(w);
  return w;
}

// Whether at least two of the first n bytes have a code of 65 or more (the
// stem is "wordy"). A byte is 65 up when its high bit is set or its low
// seven bits are: adding 63 to those sets the high bit without carrying
// into the next byte. Two or more such bits: clearing the lowest leaves one.
bool stemIsWordy(uint64_t word, int n) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  uint64_t up = ((word & kLow7) + 0x3F3F3F3F3F3F3F3FULL) | word;
  uint64_t first = n >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1;
  uint64_t bits = up & kHigh & first;
  return (bits & (bits - 1)) != 0;
}

}  // namespace

bool isCloseMatch(const uint8_t* x, const uint8_t* y) {
  // n equal leading bytes, m of them letters or other bytes of code 65 up.
  const uint64_t a = baseWord(x);
  const uint64_t differ = a ^ baseWord(y);
  if (differ == 0) return true;
  const int n = std::countr_zero(differ) / 8;
  if (n <= 1) return false;
  const bool wordy = stemIsWordy(a, n);

  // First differing bytes (n < 8 here, so they are base-name bytes).
  if (isDigit(x[n]) && isDigit(y[n])) return wordy;
  if (n == 2) return false;

  uint8_t last = x[n - 1];
  uint8_t q = last;
  if (last == '_') {
    if (n >= 7) return wordy;
    // "MY_A" against "MY_B": one differing character after the underscore.
    uint8_t a2 = x[n + 1];
    uint8_t b2 = y[n + 1];
    if (a2 == ' ' && b2 == ' ') return wordy;
    if (!isDigit(b2)) return false;
    q = a2;
  }
  if (isDigit(q) || q == '-') return wordy;
  return false;
}

}  // namespace vorla
