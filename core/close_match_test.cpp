#include "core/close_match.h"

#include <gtest/gtest.h>

#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::packName;

TEST(CloseMatchTest, Cases) {
  struct Case {
    const char* x;
    const char* y;
    bool match;
  };
  const Case cases[] = {
      // Eight equal base-name bytes: extensions are not looked at.
      {"FOO.ZIP", "FOO.ARJ", true},
      {"ABCDEFGH.ZIP", "ABCDEFGH.LZH", true},
      {"12345678", "12345678.TXT", true},
      // Differing digits after a stem with two bytes of code 65 or more.
      {"DOOM12.ZIP", "DOOM13.ZIP", true},
      {"PKZ110.EXE", "PKZ204.EXE", true},
      {"DOOM11", "DOOM12", true},
      {"123", "124", false},  // m = 0
      {"A12", "A13", false},  // m = 1
      // A stem ending in a digit or a minus sign.
      {"WIN3X", "WIN3Y", true},
      {"GAME-A", "GAME-B", true},
      {"DOOMX", "DOOM11", false},
      {"DOOMX", "DOOMY", false},
      {"FILE1", "FILE", false},
      // Too short a stem.
      {"A1", "A2", false},
      {"AB", "AC", false},
      {"ABX", "ABY", false},  // n = 2 and not digits
      {"AB1", "AB2", true},   // n = 2 but digits
      {"", "", true},
      {"X", "Y", false},
      // The underscore rules.
      {"MY_A", "MY_B", true},
      {"MY_AB", "MY_CD", false},   // b2 is no digit
      {"MY_A1", "MY_B2", true},    // q = 1 and b2 a digit
      {"MY_A-", "MY_B1", true},    // q = - and b2 a digit
      {"MY_AX", "MY_B1", false},   // q = X is no digit
      {"MY_11", "MY_22", true},    // first bytes differ in a digit
      {"ABCDEF_X", "ABCDEF_Y", true},  // n = 7 with an underscore
      {"A_B", "A_C", false},           // n = 2
      {"__AB", "__CD", false},         // n = 2
      {"X__A", "X__B", true},          // m counts underscores (code 95)
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.match, isCloseMatch(packName(c.x), packName(c.y)))
        << c.x << " against " << c.y;
}

TEST(CloseMatchTest, BytesCompareUnsignedAndOrderMatters) {
  PackedName x = packName("AB1");
  PackedName y = packName("AB2");
  x[0] = y[0] = 0xE4;  // counts toward m as a byte of code 65 or more
  x[1] = y[1] = 0x81;
  EXPECT_TRUE(isCloseMatch(x, y));
  // Only x's last equal byte and x's byte after the underscore are used.
  EXPECT_TRUE(isCloseMatch(packName("MY_A-"), packName("MY_B1")));
  EXPECT_FALSE(isCloseMatch(packName("MY_B1"), packName("MY_A-")));
}

// The rule read byte by byte, as it is stated: the words must agree.
bool closeMatchByBytes(const PackedName& x, const PackedName& y) {
  int n = 0, m = 0;
  while (n < 8 && x[n] == y[n]) {
    if (x[n] >= 'A') ++m;
    ++n;
  }
  if (n == 8) return true;
  if (n <= 1) return false;
  bool wordy = m >= 2;
  auto digit = [](uint8_t b) { return b >= '0' && b <= '9'; };
  if (digit(x[n]) && digit(y[n])) return wordy;
  if (n == 2) return false;
  uint8_t q = x[n - 1];
  if (q == '_') {
    if (n >= 7) return wordy;
    if (x[n + 1] == ' ' && y[n + 1] == ' ') return wordy;
    if (!digit(y[n + 1])) return false;
    q = x[n + 1];
  }
  return (digit(q) || q == '-') && wordy;
}

TEST(CloseMatchTest, AgreesWithTheRuleReadByteByByte) {
  // Bytes around every bound the rule has: 64/65, digits, '_', '-', blank,
  // 127/128 and high codes; pairs that share prefixes of every length.
  const uint8_t bytes[] = {'@', 'A', 'Z', '0', '9', '5', '_', '-', ' ', 0x7F, 0x80, 0xC1, 0x3A, 0x2F};
  uint32_t seed = 2024;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  for (int round = 0; round < 200000; ++round) {
    PackedName x, y;
    for (auto& b : x) b = bytes[next() % sizeof bytes];
    y = x;
    for (int k = static_cast<int>(next() % 9); k < 11; ++k)
      if (next() % 3 == 0) y[k] = bytes[next() % sizeof bytes];
    ASSERT_EQ(closeMatchByBytes(x, y), isCloseMatch(x, y)) << round;
  }
}

}  // namespace
}  // namespace vorla
