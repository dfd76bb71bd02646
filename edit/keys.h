// Key codes and key sets of the editor. A key that gives a character
// comes as that character's code (1..255); a key that gives none comes as
// its PC keyboard scan code, negated. Every backend hands the editor these
// codes, so screens never see a terminal's escape sequences.
#ifndef VORLA_EDIT_KEYS_H_
#define VORLA_EDIT_KEYS_H_

#include <cstdint>
#include <functional>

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

// F1..F10 (-59..-68), F11 and F12 (-133, -134).
int functionKey(int n);
// With Shift (F1..F10 -84..-93), Ctrl (-94..-103), Alt (-104..-113); F11
// and F12 with Shift, Ctrl, Alt: -135/-136, -137/-138, -139/-140.
enum class KeyShift { kNone, kShift, kCtrl, kAlt };
int functionKey(int n, KeyShift shift);
// Alt and a letter (either case) by its key's scan code: Alt-Q -16,
// Alt-T -20, Alt-C -46, Alt-M -50; 0 for a byte that is not a letter.
int altLetter(char letter);
// Alt-1 .. Alt-9, Alt-0: -120 .. -129; 0 for a byte that is not a digit.
int altDigit(char digit);

// What an Esc followed at once by `first` stands for (-1: nothing came
// within the Esc delay, so it is Esc itself): Alt with a letter, a digit,
// "-", "=" or one of the punctuation keys above; an escape sequence ("[" or
// "O" and more bytes at once), read to its end through `next` (-1 when no
// byte came in time); every other combination is a refused key.
int keyAfterEsc(int first, const std::function<int()>& next);

// A set of keys as the editor's fields use it: a 32-bit mask, kept as the
// low and high words. Bits 0..23 stand for single keys (see keys.cpp);
// bits 24..27 for classes: other control codes, function keys, other keys
// without a character, letters.
struct KeySet {
  uint16_t low = 0;
  uint16_t high = 0;
  uint32_t mask() const { return low | (uint32_t{high} << 16); }
};

bool keyInSet(int key, KeySet set);

// The sets of the editor's fields: exit keys end the field, accept keys
// also keep what was typed.
constexpr KeySet kFileNameExitKeys{0xF030, 0x06A0};
constexpr KeySet kFileNameAcceptKeys{0xF030, 0x0620};
constexpr KeySet kPathExitKeys{0x3030, 0x02A0};
constexpr KeySet kPathAcceptKeys{0x3030, 0x0220};
constexpr KeySet kLineNumberExitKeys{0x0000, 0x00A0};
constexpr KeySet kLineNumberAcceptKeys{0x0000, 0x0020};
constexpr KeySet kPromptKeys{0x0000, 0x00A0};  // exit and accept alike

}  // namespace vorla

#endif  // VORLA_EDIT_KEYS_H_
