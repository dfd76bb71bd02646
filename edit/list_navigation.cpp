// Moving through the file list and the path list: the navigation keys, the
// Alt-letter jumps to letter groups and the F3 line-number box.
#include "edit/list_navigation.h"

#include <string>

#include "core/command_line.h"
#include "edit/cp437.h"
#include "edit/edit_field.h"
#include "edit/file_list.h"
#include "edit/keys.h"

namespace vorla {
namespace {

// The letter of each key on the three letter rows of the keyboard, by scan
// code from 16 (Q); the punctuation keys between them jump to "@" (the
// first entry) or to Z.
constexpr char kLetterRows[] = "QWERTYUIOPZZ@@ASDFGHJKL@ZZ@ZZXCVBNM";
constexpr int kFirstLetterScan = 16;
constexpr int kLastLetterScan = 50;

// The keys that move through a list; the keys that
// jump to a letter group are worked out from the key's scan code.
enum class ListMove { kNone, kPageDown, kPageUp, kLineUp, kLineDown, kLineNumber, kFirst, kLast,
                      kListOwn };
constexpr KeyBinding<ListMove> kListMoveKeys[] = {
    {kKeyPgDn, ListMove::kPageDown},   {kKeyPgUp, ListMove::kPageUp},
    {kKeyUp, ListMove::kLineUp},       {kKeyDown, ListMove::kLineDown},
    {kKeyEnter, ListMove::kLineDown},  {functionKey(3), ListMove::kLineNumber},
    // The keys that the file list handles itself.
    {kKeyTab, ListMove::kListOwn},        {kKeyShiftTab, ListMove::kListOwn},
    {functionKey(2), ListMove::kListOwn}, {functionKey(5), ListMove::kListOwn},
    {functionKey(6), ListMove::kListOwn}, {functionKey(7), ListMove::kListOwn},
    {functionKey(8), ListMove::kListOwn}, {functionKey(10), ListMove::kListOwn},
    {altDigit('1'), ListMove::kFirst}, {altDigit('2'), ListMove::kFirst},
    {altDigit('3'), ListMove::kFirst}, {altDigit('4'), ListMove::kFirst},
    {altDigit('5'), ListMove::kFirst}, {altDigit('6'), ListMove::kFirst},
    {altDigit('7'), ListMove::kFirst}, {altDigit('8'), ListMove::kFirst},
    {altDigit('9'), ListMove::kFirst}, {altDigit('0'), ListMove::kFirst},
    {kKeyAltMinus, ListMove::kLast},   {kKeyAltEquals, ListMove::kLast},
};

// The box over rows 17-19, columns 1-25; the remembered text is edited and
// the line number it begins with (counted from 1) becomes the position.
void lineNumberBox(Editor& editor, int32_t& pos) {
  Screen& screen = editor.screen;
  screen.clearBox(17, 1, 19, 25, kLightGrey);
  std::string rule(23, cp437::kDoubleHorizontal);
  screen.printAt(17, 1, std::string(1, cp437::kDoubleTopLeft) + rule + cp437::kDoubleTopRight,
                 kLightGreen);
  screen.printAt(18, 1,
                 std::string(1, cp437::kDoubleVertical) + std::string(23, ' ') +
                     cp437::kDoubleVertical,
                 kLightGreen);
  screen.printAt(19, 1,
                 std::string(1, cp437::kDoubleBottomLeft) + rule + cp437::kDoubleBottomRight,
                 kLightGreen);
  screen.printAt(18, 3, "Line Number:        ", kLightCyan);
  FieldResult field = editField(screen, editor.state.typed.lineNumberText, 7, 18, 17,
                                kLineNumberExitKeys, kLineNumberAcceptKeys, true);
  if (field.lastKey != kKeyEsc) {
    editor.state.typed.lineNumberText = field.value;
    pos = numericValue(field.value) - 1;
  }
  screen.clearBox(17, 1, 19, 25, kLightGrey);
}

}  // namespace

void moveListPosition(Editor& editor, int key, int32_t lastPos, int32_t& pos) {
  const LetterBounds& bounds = editor.state.model.bounds;
  int scan = -key;
  switch (actionOf(kListMoveKeys, key, ListMove::kNone)) {
    case ListMove::kPageDown: pos += kPageSize; break;
    case ListMove::kPageUp: pos -= kPageSize; break;
    case ListMove::kLineUp: --pos; break;
    case ListMove::kLineDown: ++pos; break;
    case ListMove::kLineNumber: lineNumberBox(editor, pos); break;
    case ListMove::kListOwn: break;
    case ListMove::kFirst: pos = 0; break;
    case ListMove::kLast: pos = static_cast<int32_t>(bounds[kGroupCount]) - 1; break;
    case ListMove::kNone:
      if (scan >= kFirstLetterScan && scan <= kLastLetterScan) {
        int group = letterIndex(static_cast<uint8_t>(kLetterRows[scan - kFirstLetterScan]));
        pos = static_cast<int32_t>(bounds[group]);
      } else {
        editor.screen.beep(4096, 10);
      }
      break;
  }
  // An empty list (lastPos -1) keeps position 0.
  if (pos > lastPos) pos = lastPos;
  if (pos < 0) pos = 0;
}

}  // namespace vorla
