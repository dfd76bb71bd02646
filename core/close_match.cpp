#include "core/close_match.h"

namespace vorla {
namespace {

constexpr int kBaseNameSize = 8;

bool isDigit(uint8_t b) { return b >= '0' && b <= '9'; }

}  // namespace

bool isCloseMatch(const uint8_t* x, const uint8_t* y) {
  // n equal leading bytes, m of them letters or other bytes of code 65 up.
  int n = 0;
  int m = 0;
  while (n < kBaseNameSize && x[n] == y[n]) {
    if (x[n] >= 'A') ++m;
    ++n;
  }
  if (n == kBaseNameSize) return true;
  if (n <= 1) return false;
  const bool stemIsWordy = m >= 2;

  // First differing bytes (n < 8 here, so they are base-name bytes).
  if (isDigit(x[n]) && isDigit(y[n])) return stemIsWordy;
  if (n == 2) return false;

  uint8_t last = x[n - 1];
  uint8_t q = last;
  if (last == '_') {
    if (n >= 7) return stemIsWordy;
    // "MY_A" against "MY_B": one differing character after the underscore.
    uint8_t a2 = x[n + 1];
    uint8_t b2 = y[n + 1];
    if (a2 == ' ' && b2 == ' ') return stemIsWordy;
    if (!isDigit(b2)) return false;
    q = a2;
  }
  if (isDigit(q) || q == '-') return stemIsWordy;
  return false;
}

}  // namespace vorla
