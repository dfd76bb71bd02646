/*
 * Turns the byte after an Esc into an editor key code and tests keys against a KeySet. keyAfterEsc
 * reads the rest of any escape sequence through its callback, so none of that sequence's bytes
 * comes through as a key of its own.
 */
#include "edit/keys.h"

#include <array>
#include <cstddef>

namespace vorla {
namespace {

// The keys with a name of their own, outside every class.
constexpr int kNamedKeys[] = {
    kKeyHome,     kKeyEnd,       kKeyCtrlHome, kKeyCtrlEnd,   kKeyPgUp,  kKeyPgDn,
    kKeyCtrlPgUp, kKeyCtrlPgDn,  kKeyLeft,     kKeyRight,     kKeyCtrlLeft,
    kKeyCtrlRight, kKeyUp,       kKeyDown,     kKeyTab,       kKeyShiftTab,
    kKeyIns,      kKeyDel,       kKeyCtrlC,    kKeyBackspace, kKeyEnter, kKeyCtrlX,
    kKeyEsc};

bool isFunctionKey(int key) {
  return (key <= -59 && key >= -68) || (key <= -84 && key >= -113) ||
         (key <= -133 && key >= -140);
}

}  // namespace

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

bool KeySet::contains(int key) const {
  auto listed = [this](int k) {
    for (size_t i = 0; i < size_; ++i)
      if (keys_[i] == k) return true;
    return false;
  };
  // A named key is decided by the listing alone: Tab (9) would fall in kOtherControl and Del in
  // kOtherExtended, yet neither belongs unless listed.
  for (int named : kNamedKeys)
    if (named == key) return listed(key);
  KeyClass c;
  // Digits, punctuation, 0 and bytes above 127 fall in no class and so belong to no set.
  if (key >= 1 && key <= 31)
    c = KeyClass::kOtherControl;
  else if (isFunctionKey(key))
    c = KeyClass::kFunction;
  else if (key < 0)
    c = KeyClass::kOtherExtended;
  else if ((key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z'))
    c = KeyClass::kLetter;
  else
    return false;
  return (classes_ >> static_cast<int>(c)) & 1;
}

}  // namespace vorla
