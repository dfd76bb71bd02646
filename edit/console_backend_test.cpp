/*
 * Checks consoleKey against a table of Windows key events and the editor key codes each should
 * give. press() builds a key-down record with a repeat count of one, so each case differs only in
 * its virtual key, character and control-key state. The loop then reports the virtual key and
 * character of any case that fails.
 */
#include "edit/console_backend.h"

#include <gtest/gtest.h>

#include "edit/keys.h"

namespace vorla {
namespace {

KEY_EVENT_RECORD press(WORD vk, wchar_t ch, DWORD state = 0) {
  KEY_EVENT_RECORD k = {};
  k.bKeyDown = TRUE;
  k.wRepeatCount = 1;
  k.wVirtualKeyCode = vk;
  k.uChar.UnicodeChar = ch;
  k.dwControlKeyState = state;
  return k;
}

TEST(ConsoleKeyTest, KeysBecomeTheEditorsCodes) {
  // kAltGr sets right Alt and left Ctrl together, the pair Windows reports for that key, while
  // kAlt and kCtrl each set one flag.
  constexpr DWORD kShift = SHIFT_PRESSED, kCtrl = LEFT_CTRL_PRESSED,
                  kAlt = LEFT_ALT_PRESSED, kAltGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;
  struct Case {
    KEY_EVENT_RECORD key;
    int code;
  } cases[] = {
      {press('A', L'a'), 'a'},
      {press('A', L'A', kShift), 'A'},
      {press('C', 3, kCtrl), kKeyCtrlC},
      {press(VK_RETURN, L'\r'), kKeyEnter},
      {press(VK_ESCAPE, 27), kKeyEsc},
      {press(VK_BACK, 8), kKeyBackspace},
      {press(VK_TAB, L'\t'), kKeyTab},
      {press(VK_TAB, L'\t', kShift), kKeyShiftTab},
      {press(VK_LEFT, 0), kKeyLeft},
      {press(VK_LEFT, 0, kCtrl), kKeyCtrlLeft},
      {press(VK_RIGHT, 0, kCtrl), kKeyCtrlRight},
      {press(VK_HOME, 0, kCtrl), kKeyCtrlHome},
      {press(VK_END, 0), kKeyEnd},
      {press(VK_PRIOR, 0, kCtrl), kKeyCtrlPgUp},
      {press(VK_NEXT, 0), kKeyPgDn},
      {press(VK_INSERT, 0), kKeyIns},
      {press(VK_DELETE, 0), kKeyDel},
      {press(VK_F1, 0), functionKey(1)},
      {press(VK_F10, 0, kShift), functionKey(10, KeyShift::kShift)},
      {press(VK_F2, 0, kCtrl), functionKey(2, KeyShift::kCtrl)},
      {press(VK_F12, 0, kAlt), functionKey(12, KeyShift::kAlt)},
      {press('T', L't', kAlt), altLetter('T')},
      {press('3', L'3', kAlt), altDigit('3')},
      {press(VK_OEM_MINUS, L'-', kAlt), kKeyAltMinus},
      {press(VK_OEM_PLUS, L'=', kAlt), kKeyAltEquals},
      {press('Q', L'@', kAltGr), '@'},          // AltGr types, it is no Alt
      {press(0xDE, L'\u00E4'), 0x84},           // "ä" in code page 437
      {press(0xDE, L'\u20AC'), 0},              // "€": none there
      {press(VK_SHIFT, 0, kShift), 0},
  };
  // Both a character the code page lacks and a lone modifier must give 0. The message names the
  // failing case's key, since EXPECT_EQ alone shows only the two codes.
  for (const Case& c : cases)
    EXPECT_EQ(c.code, consoleKey(c.key))
        << "vk " << c.key.wVirtualKeyCode << " char " << int(c.key.uChar.UnicodeChar);
}

}  // namespace
}  // namespace vorla
