// Key codes and key sets of the editor. A key that gives a character
// comes as that character's code (1..255); a key that gives none comes as
// its PC keyboard scan code, negated. Every backend hands the editor these
// codes, so screens never see a terminal's escape sequences.
#ifndef VORLA_EDIT_KEYS_H_
#define VORLA_EDIT_KEYS_H_

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>

namespace vorla {

constexpr int kKeyCtrlC = 3;
constexpr int kKeyCtrlD = 4;
constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyCtrlX = 24;
constexpr int kKeyEsc = 27;
constexpr int kKeyShiftTab = -15;
constexpr int kKeyHome = -71;
constexpr int kKeyUp = -72;
constexpr int kKeyPgUp = -73;
constexpr int kKeyLeft = -75;
constexpr int kKeyRight = -77;
constexpr int kKeyEnd = -79;
constexpr int kKeyDown = -80;
constexpr int kKeyPgDn = -81;
constexpr int kKeyIns = -82;
constexpr int kKeyDel = -83;
constexpr int kKeyCtrlLeft = -115;
constexpr int kKeyCtrlRight = -116;
constexpr int kKeyCtrlEnd = -117;
constexpr int kKeyCtrlPgDn = -118;
constexpr int kKeyCtrlHome = -119;
constexpr int kKeyCtrlPgUp = -132;
constexpr int kKeyAltMinus = -130;
constexpr int kKeyAltEquals = -131;
// Alt with the punctuation keys that the lists use: ";" and Enter go to
// the first entry, "'", "[", "]", "\\" and the back quote to the Z group.
constexpr int kKeyAltLeftBracket = -26;
constexpr int kKeyAltRightBracket = -27;
constexpr int kKeyAltEnter = -28;
constexpr int kKeyAltSemicolon = -39;
constexpr int kKeyAltQuote = -40;
constexpr int kKeyAltBackQuote = -41;
constexpr int kKeyAltBackslash = -43;
// A key that no screen has a use for (any other Alt combination, an
// escape sequence the terminal description does not name): the screen
// rings the bell and reads on, so no screen ever sees it.
constexpr int kKeyRefused = -1000;

enum class KeyShift { kNone, kShift, kCtrl, kAlt };
// F1..F10 (-59..-68), F11 and F12 (-133, -134). With Shift (F1..F10
// -84..-93), Ctrl (-94..-103), Alt (-104..-113); F11 and F12 with Shift,
// Ctrl, Alt: -135/-136, -137/-138, -139/-140. 0 for any other n.
constexpr int functionKey(int n, KeyShift shift = KeyShift::kNone) {
  int s = static_cast<int>(shift);
  if (n >= 1 && n <= 10) return -((s == 0 ? 59 : 74 + 10 * s) + n - 1);
  if (n == 11 || n == 12) return -(133 + 2 * s + (n - 11));
  return 0;
}
// Alt and a letter (either case) by its key's scan code: Alt-Q -16,
// Alt-T -20, Alt-C -46, Alt-M -50; 0 for a byte that is not a letter.
constexpr int altLetter(char letter) {
  constexpr int kScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                  49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  if (letter < 'A' || letter > 'Z') return 0;
  return -kScanCodes[letter - 'A'];
}
// Alt-1 .. Alt-9, Alt-0: -120 .. -129; 0 for a byte that is not a digit.
constexpr int altDigit(char digit) {
  if (digit < '0' || digit > '9') return 0;
  return digit == '0' ? -129 : -(120 + digit - '1');
}

// What an Esc followed at once by `first` stands for (-1: nothing came
// within the Esc delay, so it is Esc itself): Alt with a letter, a digit,
// "-", "=" or one of the punctuation keys above; an escape sequence ("[" or
// "O" and more bytes at once), read to its end through `next` (-1 when no
// byte came in time); every other combination is a refused key.
int keyAfterEsc(int first, const std::function<int()>& next);

// The classes of keys that have no name of their own below.
enum class KeyClass {
  kOtherControl,   // control codes 1..31 but Ctrl-C, Backspace, Tab, Enter, Ctrl-X, Esc
  kFunction,       // F1..F12, also with Shift, Ctrl or Alt
  kOtherExtended,  // keys without a character but the named and function keys
  kLetter,         // A..Z, a..z
};

// A set of keys as the editor's fields use it: named keys and classes. The
// keys with a name of their own (the cursor keys, Tab, Shift-Tab, Ins, Del,
// Ctrl-C, Backspace, Enter, Ctrl-X, Esc) belong to a set only when listed,
// whatever their class.
class KeySet {
 public:
  constexpr KeySet(std::initializer_list<int> keys, std::initializer_list<KeyClass> classes = {}) {
    for (int key : keys)
      if (size_ < keys_.size()) keys_[size_++] = key;
    for (KeyClass c : classes) classes_ |= 1u << static_cast<int>(c);
  }
  bool contains(int key) const;

 private:
  std::array<int, 24> keys_{};
  size_t size_ = 0;
  unsigned classes_ = 0;
};

inline bool keyInSet(int key, const KeySet& set) { return set.contains(key); }

// The sets of the editor's fields: exit keys end the field, accept keys
// also keep what was typed.
constexpr KeySet kFileNameAcceptKeys{
    {kKeyPgUp, kKeyPgDn, kKeyUp, kKeyDown, kKeyTab, kKeyShiftTab, kKeyEnter},
    {KeyClass::kFunction, KeyClass::kOtherExtended}};
constexpr KeySet kFileNameExitKeys{
    {kKeyPgUp, kKeyPgDn, kKeyUp, kKeyDown, kKeyTab, kKeyShiftTab, kKeyEnter, kKeyEsc},
    {KeyClass::kFunction, KeyClass::kOtherExtended}};
constexpr KeySet kPathAcceptKeys{{kKeyPgUp, kKeyPgDn, kKeyUp, kKeyDown, kKeyEnter},
                                 {KeyClass::kFunction}};
constexpr KeySet kPathExitKeys{{kKeyPgUp, kKeyPgDn, kKeyUp, kKeyDown, kKeyEnter, kKeyEsc},
                               {KeyClass::kFunction}};
constexpr KeySet kLineNumberAcceptKeys({kKeyEnter});
constexpr KeySet kLineNumberExitKeys({kKeyEnter, kKeyEsc});
constexpr KeySet kPromptKeys({kKeyEnter, kKeyEsc});  // exit and accept alike

// A key map: the keys of a screen and what each does there, looked up in
// order; `none` for a key the map does not hold.
template <typename Action>
struct KeyBinding {
  int key;
  Action action;
};
template <typename Action, size_t N>
constexpr Action actionOf(const KeyBinding<Action> (&map)[N], int key, Action none) {
  for (const KeyBinding<Action>& binding : map)
    if (binding.key == key) return binding.action;
  return none;
}

}  // namespace vorla

#endif  // VORLA_EDIT_KEYS_H_
