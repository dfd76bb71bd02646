#include "edit/keys.h"

#include <array>
#include <cstddef>

namespace vorla {
namespace {

// The keys of bits 0..23, in bit order.
constexpr std::array<int, 24> kSingleKeys = {
    kKeyHome,   kKeyEnd,      kKeyCtrlHome,  kKeyCtrlEnd, kKeyPgUp,
    kKeyPgDn,   kKeyCtrlPgUp, kKeyCtrlPgDn,  kKeyLeft,    kKeyRight,
    kKeyCtrlLeft, kKeyCtrlRight, kKeyUp,     kKeyDown,    kKeyTab,
    kKeyShiftTab, kKeyIns,    kKeyDel,       0,           kKeyCtrlC,
    kKeyBackspace, kKeyEnter, kKeyCtrlX,     kKeyEsc};

constexpr int kOtherControlBit = 24;
constexpr int kFunctionKeyBit = 25;
constexpr int kOtherExtendedBit = 26;
constexpr int kLetterBit = 27;

bool isFunctionKey(int key) {
  return (key <= -59 && key >= -68) || (key <= -84 && key >= -113) ||
         (key <= -133 && key >= -140);
}

// Scan codes of the letter keys, A to Z.
constexpr std::array<int, 26> kLetterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace

int functionKey(int n) { return functionKey(n, KeyShift::kNone); }

int functionKey(int n, KeyShift shift) {
  int s = static_cast<int>(shift);
  if (n >= 1 && n <= 10) {
    static constexpr int kBase[] = {59, 84, 94, 104};
    return -(kBase[s] + n - 1);
  }
  if (n == 11 || n == 12) return -(133 + 2 * s + (n - 11));
  return 0;
}

int altLetter(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  if (letter < 'A' || letter > 'Z') return 0;
  return -kLetterScanCodes[letter - 'A'];
}

int altDigit(char digit) {
  if (digit < '0' || digit > '9') return 0;
  return digit == '0' ? -129 : -(120 + digit - '1');
}

int keyAfterEsc(int first, const std::function<int()>& next) {
  if (first < 0) return kKeyEsc;
  if (first == '[' || first == 'O') {
    int c = next();
    if (c < 0) return first == '[' ? kKeyAltLeftBracket : altLetter('O');
    if (first == 'O') return kKeyRefused;  // SS3 and one byte
    // CSI: parameter and intermediate bytes up to a final byte.
    for (int n = 0; n < 32 && c >= 0x20 && c < 0x40; ++n) c = next();
    return kKeyRefused;
  }
  if (first > 127) return kKeyRefused;
  char c = static_cast<char>(first);
  if (int k = altLetter(c)) return k;
  if (int k = altDigit(c)) return k;
  switch (c) {
    case '-': return kKeyAltMinus;
    case '=': return kKeyAltEquals;
    case ';': return kKeyAltSemicolon;
    case '\'': return kKeyAltQuote;
    case '`': return kKeyAltBackQuote;
    case '[': return kKeyAltLeftBracket;
    case ']': return kKeyAltRightBracket;
    case '\\': return kKeyAltBackslash;
    case '\r':
    case '\n': return kKeyAltEnter;
    default: return kKeyRefused;
  }
}

bool keyInSet(int key, KeySet set) {
  uint32_t mask = set.mask();
  for (size_t bit = 0; bit < kSingleKeys.size(); ++bit)
    if (kSingleKeys[bit] == key) return (mask >> bit) & 1;
  int bit = -1;
  if (key >= 1 && key <= 31)
    bit = kOtherControlBit;
  else if (isFunctionKey(key))
    bit = kFunctionKeyBit;
  else if (key < 0)
    bit = kOtherExtendedBit;
  else if ((key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z'))
    bit = kLetterBit;
  return bit >= 0 && ((mask >> bit) & 1);
}

}  // namespace vorla
