// The editing field and the Yes/No question, driven by scripted keys.
#include "edit/edit_field.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

// Runs editField at row 8, column 8 on keys scripted into a ScriptBackend. The white clearBox
// comes first because editField takes its attribute from the screen, and the colour checks depend
// on it. The exit and accept keys default to the file-name sets.
struct FieldRun {
  ScriptBackend backend;
  Screen screen{backend};
  FieldResult result;
  FieldRun(const std::string& value, int width, std::vector<int> keys,
           bool clearOnFirstKey = false, KeySet exit = kFileNameExitKeys,
           KeySet accept = kFileNameAcceptKeys)
      : backend(std::move(keys)) {
    screen.clearBox(8, 8, 8, 8 + width - 1, kWhite);
    result = editField(screen, value, width, 8, 8, exit, accept, clearOnFirstKey);
  }
  std::string row() const { return rowText(screen.image(), 8); }
};

TEST(EditFieldTest, KeysAndTheirResults) {
  const int kRight = kKeyRight, kLeft = kKeyLeft;
  struct Case {
    const char* what;
    std::string value;
    int width;
    std::vector<int> keys;
    bool clearOnFirstKey;
    std::string expected;
    size_t beeps;
  };
  // Every case ends on Enter and checks the value and the beep count. Example, "last place quiet
  // once": a and b move the cursor to place 3, c fills it quietly, then d and e each replace it
  // and beep, giving "ABE" and 2 beeps.
  const Case cases[] = {
      {"longer value is cut", "ABCDEFGHIJKLMNOP", 12, {kKeyEnter}, false, "ABCDEFGHIJKL", 0},
      {"lower case and trailing controls", "foo.txt \t\x7f", 12, {kKeyEnter}, false,
       "FOO.TXT     ", 0},
      {"overwrite", "FOO.TXT", 8, {'b', 'a', 'r', kKeyEnter}, false, "BAR.TXT ", 0},
      {"insert pushes the last out", "ABCDEFGHIJKL", 12, {kKeyIns, 'x', kKeyEnter}, false,
       "XABCDEFGHIJK", 0},
      {"clear on first key", "FOO", 5, {'b', kKeyEnter}, true, "B    ", 0},
      {"right first keeps the text", "FOO", 5, {kRight, 'b', kKeyEnter}, true, "FBO  ", 0},
      {"last place quiet once", "", 3, {'a', 'b', 'c', 'd', 'e', kKeyEnter}, false, "ABE", 2},
      {"left at the first place", "AB", 4, {kLeft, 'x', kKeyEnter}, false, "XB  ", 1},
      {"right at the last place", "AB", 2, {kRight, kRight, kRight, kKeyEnter}, false, "AB", 2},
      {"right makes an empty place a blank", "AB", 5, {kKeyEnd, kRight, 'c', kKeyEnter}, false,
       "AB C ", 0},
      {"del closes up", "ABCD", 5, {kRight, kKeyDel, kKeyEnter}, false, "ACD  ", 0},
      {"backspace", "ABCD", 5, {kKeyBackspace, kKeyEnd, kKeyBackspace, kKeyEnter}, false,
       "ABC  ", 1},
      {"ctrl-x clears", "ABCD", 5, {kRight, kKeyCtrlX, 'z', kKeyEnter}, false, "Z    ", 0},
      {"ctrl-d starts again", "ABCD", 5, {'x', 'y', kKeyCtrlD, 'q', kKeyEnter}, false,
       "QBCD ", 0},
      {"end after the last character", "AB CD", 8, {kKeyEnd, 'e', kKeyEnter}, false,
       "AB CDE  ", 0},
      {"home", "ABCD", 5, {kKeyEnd, kKeyHome, 'z', kKeyEnter}, false, "ZBCD ", 0},
      {"ctrl-right to the next word", "AB..CD", 8, {kKeyCtrlRight, 'x', kKeyEnter}, false,
       "AB..XD  ", 0},
      {"ctrl-right without a next word", "AB", 4, {kKeyCtrlRight, 'x', kKeyEnter}, false,
       "ABX ", 0},
      {"ctrl-left to the word before", "AB CD", 6, {kKeyEnd, kLeft, kKeyCtrlLeft, 'x', kKeyEnter},
       false, "AX CD ", 0},
      {"ctrl-left at the start", "ABCD", 5, {kRight, kKeyCtrlLeft, 'x', kKeyEnter}, false,
       "XBCD ", 0},
      {"unknown key beeps", "AB", 3, {kKeyUp + 1000, kKeyEnter}, false, "AB ", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldRun run(c.value, c.width, c.keys, c.clearOnFirstKey);
    EXPECT_EQ(c.expected, run.result.value);
    EXPECT_EQ(kKeyEnter, run.result.lastKey);
    EXPECT_EQ(c.beeps, run.backend.beeps.size());
    if (!run.backend.beeps.empty()) {
      // Two ticks is the length of a refused key's beep in the field, against askYesNo's ten.
      EXPECT_EQ(2, run.backend.beeps[0].ticks);
    }
  }
}

TEST(EditFieldTest, ScreenWhileEditingAndAfter) {
  // x overwrites F and moves to place 2, Ins switches to insert, and y is inserted there. The
  // buffer becomes "XYOO" plus two empty places, which end as blanks.
  FieldRun run("foo", 6, {'x', kKeyIns, 'y', kKeyEnter});
  // Shown at the first key: the text, empty places, the field's colour,
  // the overwrite cursor on the first place.
  const ScreenImage& first = run.backend.atKey(0);
  // The field starts at column 8, after seven untouched cells, and its six cells carry the white
  // set by clearBox.
  EXPECT_EQ("       FOO░░░", rowText(first, 8));
  EXPECT_EQ(".......wwwwww", rowColours(first, 8));
  EXPECT_EQ(8, first.cursor.col);
  EXPECT_TRUE(first.cursor.visible);
  EXPECT_EQ(6, first.cursor.startLine);
  // atKey(2) is the image when the third key, y, is read, just after Ins.
  EXPECT_EQ(4, run.backend.atKey(2).cursor.startLine);  // insert mode
  EXPECT_EQ("XYOO  ", run.result.value);
  EXPECT_EQ("       XYOO", run.row());
  // Once the field ends, the cursor is hidden and set back to the overwrite shape.
  EXPECT_FALSE(run.screen.image().cursor.visible);
  EXPECT_EQ(6, run.screen.image().cursor.startLine);
}

TEST(EditFieldTest, EscOutsideTheAcceptKeysKeepsTheCallersValue) {
  // Esc is not an accept key here, so the x and the Del are dropped and the caller's lower-case
  // value is redrawn as given.
  FieldRun run("foo.zip", 12, {'x', kKeyDel, kKeyEsc});
  EXPECT_EQ("foo.zip", run.result.value);
  EXPECT_EQ(kKeyEsc, run.result.lastKey);
  EXPECT_EQ("       foo.zip", run.row());

  // Where Esc is accepted, the edit comes back with it.
  FieldRun prompt("A", 3, {'b', kKeyEsc}, false, kPromptKeys, kPromptKeys);
  EXPECT_EQ("B  ", prompt.result.value);
  EXPECT_EQ(kKeyEsc, prompt.result.lastKey);

  // Other exit keys leave with the edit.
  FieldRun down("A", 3, {'b', kKeyDown});
  EXPECT_EQ("B  ", down.result.value);
  EXPECT_EQ(kKeyDown, down.result.lastKey);

  // A value longer than the field is redrawn inside the field only.
  FieldRun longer("ABCDEFGHIJ", 4, {kKeyEsc});
  EXPECT_EQ("ABCDEFGHIJ", longer.result.value);
  EXPECT_EQ("       ABCD", longer.row());
}

TEST(AskYesNoTest, AnswersAndKeys) {
  struct Case {
    std::vector<int> keys;
    bool yes;
    int key;
    const char* shown;
    size_t beeps;
  };
  // The third case beeps for x and for Enter before y answers.
  const Case cases[] = {
      {{kKeyEsc}, false, kKeyEsc, "N", 0},
      {{'n'}, false, 'N', "N", 0},
      {{'N'}, false, 'N', "N", 0},
      {{'x', kKeyEnter, 'y'}, true, 'Y', "Y", 2},
  };
  for (const Case& c : cases) {
    ScriptBackend backend(c.keys);
    Screen screen(backend);
    YesNo answer = askYesNo(screen, "Delete them (Y/N)? ", 19, 10);
    EXPECT_EQ(c.yes, answer.yes);
    EXPECT_EQ(c.key, answer.key);
    // The prompt starts at column 10, so the answer sits at 10 plus the prompt's 19 characters,
    // column 29. The colours are 19 cells of light cyan, then one yellow.
    EXPECT_EQ(std::string(9, ' ') + "Delete them (Y/N)? " + c.shown, rowText(screen.image(), 19));
    EXPECT_EQ(std::string(9, '.') + std::string(19, 'c') + "y", rowColours(screen.image(), 19));
    EXPECT_EQ(29, backend.atKey(0).cursor.col);
    EXPECT_TRUE(backend.atKey(0).cursor.visible);
    EXPECT_FALSE(screen.image().cursor.visible);
    EXPECT_EQ(c.beeps, backend.beeps.size());
  }
}

}  // namespace
}  // namespace vorla
