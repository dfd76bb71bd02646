// Moving through the file list and the path list: the navigation keys, the
// Alt-letter jumps to letter groups and the F3 line-number box.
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

constexpr int kAltOne = -120;
constexpr int kAltZero = -129;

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
  FieldResult field = editField(screen, editor.state.lineNumberText, 7, 18, 17,
                                kLineNumberExitKeys, kLineNumberAcceptKeys, true);
  if (field.lastKey != kKeyEsc) {
    editor.state.lineNumberText = field.value;
    pos = numericValue(field.value) - 1;
  }
  screen.clearBox(17, 1, 19, 25, kLightGrey);
}

bool isListKey(int key) {
  static const int kKeys[] = {kKeyTab,        kKeyShiftTab,   functionKey(2),
                              functionKey(5), functionKey(6), functionKey(7),
                              functionKey(8), functionKey(10)};
  for (int k : kKeys)
    if (key == k) return true;
  return false;
}

}  // namespace

void moveListPosition(Editor& editor, int key, int32_t lastPos, int32_t& pos) {
  const auto& bounds = editor.state.letterTable.column[kIndexColumn];
  int scan = -key;
  if (key == kKeyPgDn) {
    pos += 10;
  } else if (key == kKeyPgUp) {
    pos -= 10;
  } else if (key == kKeyUp) {
    --pos;
  } else if (key == kKeyDown || key == kKeyEnter) {
    ++pos;
  } else if (key == functionKey(3)) {
    lineNumberBox(editor, pos);
  } else if (isListKey(key)) {
    // handled by the list itself
  } else if (scan >= kFirstLetterScan && scan <= kLastLetterScan) {
    int group = letterIndex(static_cast<uint8_t>(kLetterRows[scan - kFirstLetterScan]));
    pos = bounds[group];
  } else if (key <= kAltOne && key >= kAltZero) {
    pos = 0;
  } else if (key == kKeyAltMinus || key == kKeyAltEquals) {
    pos = bounds[kGroupCount] - 1;
  } else {
    editor.screen.beep(4096, 10);
  }
  // An empty list (lastPos -1) keeps position 0.
  if (pos > lastPos) pos = lastPos;
  if (pos < 0) pos = 0;
}

}  // namespace vorla
