// The file list on scripted keys: its screen cell for cell, names and path
// numbers written into the index bytes, tags, navigation and the tag menu.
#include "edit/file_list.h"

#include <gtest/gtest.h>

#include "core/index_file.h"
#include "edit/editor_frame.h"
#include "edit/keys.h"
#include "edit/editor_test_fixture.h"

namespace vorla {
namespace {

using testing::entry;
using testing::EditorOnIndex;
using testing::rep;
using testing::row;

// Twelve entries in two paths, none beginning with M.
std::string twelveEntries() {
  // Twelve records already in name order. Path number 0 is "C:\FILES\" and 1 is "D:\CDROM\DISC1\",
  // six entries in each, so the list has two pages: 1-10 and 11-12.
  return testing::buildSortedIndex(
      {entry("123.TXT", 0), entry("AB.ZIP", 0), entry("ALPHA", 1), entry("BETA.DOC", 1),
       entry("CHARLIE.ARC", 0), entry("DELTA.ZIP", 1), entry("ECHO.TXT", 0),
       entry("FOX.ZIP", 1), entry("GOLF.ARC", 0), entry("HOTEL.ZIP", 1), entry("ZED.TXT", 1),
       entry("ZULU.ZIP", 0)},
      {"C:\\FILES\\", "D:\\CDROM\\DISC1\\"});
}

// One line of the list as shown: number, tag mark, edit name, path.
std::string listLine(int number, bool tagged, const std::string& editName,
                     const std::string& path) {
  // The number is right-aligned in five columns, as drawPage prints it; 12 gives "   12".
  std::string n = std::to_string(number);
  // These columns are the screen's tag, name and path columns. A tagged entry shows the block and
  // a blank, an untagged one ": ".
  return row({{1, std::string(5 - n.size(), ' ') + n},
              {6, tagged ? "■ " : ": "},
              {8, editName},
              {22, path}});
}
// One letter per cell, in the order drawPage colours a line: five cells for the number, two for
// the tag mark, twelve for the name field, the two-column gap, then the path, which is padded with
// blanks to 58 cells.
std::string listColours(bool tagged, size_t pathLength) {
  return std::string(5, 'y') + (tagged ? "mm" : "..") + std::string(12, 'w') + ".." +
         std::string(pathLength, 'c');
}

// r.at(k) is the screen at the k-th key read, counted from zero. So at(0) is the first page as
// opened, at(1) is after Down and at(2) is after PgDn.
TEST(FileListTest, ScreenCellForCell) {
  EditorOnIndex r(twelveEntries());
  r.fileList({kKeyDown, kKeyPgDn, kKeyEsc});
  const ScreenImage& s = r.at(0);
  EXPECT_EQ(row({{35, "Edit Files"}}), rowText(s, 6));
  // Columns 1-34 are untouched and "Edit Files" fills columns 35-44.
  EXPECT_EQ(std::string(34, '.') + std::string(10, 'g'), rowColours(s, 6));
  EXPECT_EQ("", rowText(s, 7));
  // The current line is the open field: white, empty places shaded.
  EXPECT_EQ(listLine(1, false, "123.TXT░░░░░", "C:\\FILES\\"), rowText(s, 8));
  // ALPHA has no extension, so toEditName leaves a bare dot after it.
  EXPECT_EQ(listLine(3, false, "ALPHA.", "D:\\CDROM\\DISC1\\"), rowText(s, 10));
  // The 58 path cells keep their colour even where shownPath filled them with blanks.
  EXPECT_EQ(listColours(false, 58), rowColours(s, 10));
  EXPECT_EQ(listLine(10, false, "HOTEL.ZIP", "D:\\CDROM\\DISC1\\"), rowText(s, 17));
  EXPECT_EQ("", rowText(s, 18));
  EXPECT_EQ(row({{10, "Tag First: OFF"}, {57, "Close Match: OFF"}}), rowText(s, 19));
  EXPECT_EQ(row({{5, "F3=Line Number"}, {37, "Tagged: 0"}, {65, "Tab=Next Tag"}}),
            rowText(s, 23));
  // Row 23 worked through: the green legend starts at column 5 and runs 32 cells, to column 36.
  // "Tagged:" overwrites columns 37-43 in cyan, column 44 stays green, the six-wide count is
  // yellow in columns 45-50, and the legend's last 27 cells are green.
  EXPECT_EQ(std::string(4, '.') + std::string(14, 'g') + std::string(18, 'g') +
                std::string(7, 'c') + "g" + std::string(6, 'y') + std::string(14, 'g') +
                std::string(12, 'g'),
            rowColours(s, 23));
  EXPECT_EQ(
      row({{5, "F2=Tag File     F7=Flip All Flags    F8=Clear All Flags     F10=Tag Menu"}}),
      rowText(s, 24));
  // The cursor sits at the open field's first place, row 8, column 8.
  EXPECT_TRUE(s.cursor.visible);
  EXPECT_EQ(8, s.cursor.row);
  EXPECT_EQ(8, s.cursor.col);

  // Down leaves line 1 as stored and opens line 2.
  EXPECT_EQ(listLine(1, false, "123.TXT", "C:\\FILES\\"), rowText(r.at(1), 8));
  // Leaving a line redraws it without the field's shading, and the shading moves to the next line.
  EXPECT_EQ(listLine(2, false, "AB.ZIP░░░░░░", "C:\\FILES\\"), rowText(r.at(1), 9));
  // PgDn: the last page, its last line current, blank rows below.
  const ScreenImage& last = r.at(2);
  // PgDn from entry 2 clamps to the last entry, on page 1. That page holds only entries 11 and 12.
  EXPECT_EQ(listLine(11, false, "ZED.TXT", "D:\\CDROM\\DISC1\\"), rowText(last, 8));
  EXPECT_EQ(listLine(12, false, "ZULU.ZIP░░░░", "C:\\FILES\\"), rowText(last, 9));
  // drawPage blanks whole rows for the places past the last entry.
  for (int rr = 10; rr <= 17; ++rr) EXPECT_EQ("", rowText(last, rr)) << rr;
  EXPECT_EQ(9, last.cursor.row);
  // Browsing writes nothing.
  EXPECT_EQ(twelveEntries(), r.bytes());
}

TEST(FileListTest, NamesAreWrittenInPlaceOnlyWhenChanged) {
  EditorOnIndex r(twelveEntries());
  // Ctrl-X empties the field before the new name is typed. The Down that follows is an accept key,
  // so the change is written to entry 2.
  r.script.addKeys({kKeyDown, kKeyCtrlX});
  r.script.addText("readme");
  r.script.addKeys({kKeyDown, kKeyCtrlX});
  r.script.addText("a.b");
  r.script.addKeys({functionKey(4), kKeyCtrlX});  // F4 writes, beeps and stays
  r.script.addText("gone");
  r.script.addKeys({kKeyEsc});  // discards GONE
  r.fileList({});

  // storedName gives the packed 8+3 form: the base padded to eight, then the extension.
  EXPECT_EQ("README     ", r.storedName(1));
  EXPECT_EQ("A       B  ", r.storedName(2));
  // A rename rewrites the whole record but keeps its path number.
  EXPECT_EQ(1, r.record(2).pathNumber);
  std::string expected = twelveEntries();
  // Each record is 13 bytes after a 128-byte header, and its first 11 bytes are the packed name.
  // Entry 2 (index 1) therefore starts at byte 141.
  expected.replace(128 + 13 * 1, 11, "README     ");
  expected.replace(128 + 13 * 2, 11, "A       B  ");
  EXPECT_EQ(expected, r.bytes());  // the header's letter starts stay as they were
  // At the last key read GONE is only typed into the field. The final screen shows the stored A.B
  // again, because Esc is not an accept key.
  const ScreenImage& typed = r.at(r.script.keyReads() - 1);
  EXPECT_EQ(listLine(2, false, "README.", "C:\\FILES\\"), rowText(typed, 9));
  EXPECT_EQ(listLine(3, false, "GONE░░░░░░░░", "D:\\CDROM\\DISC1\\"), rowText(typed, 10));
  EXPECT_EQ(listLine(3, false, "A.B", "D:\\CDROM\\DISC1\\"), rowText(r.screen.image(), 10));
  // The one beep comes from F4, which writes and stays on the line.
  EXPECT_EQ(1u, r.script.beeps.size());
}

TEST(FileListTest, EditNames) {
  struct Case {
    const char* packed;
    const char* edit;
  };
  // Each case is checked both ways, packed to edit and edit to packed. The all-blank name becomes
  // a lone dot.
  const Case cases[] = {
      {"README     ", "README.     "}, {"FOO     TXT", "FOO.TXT     "},
      {"ABCDEFGHZIP", "ABCDEFGH.ZIP"}, {"A       B  ", "A.B         "},
      {"           ", ".           "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.edit, toEditName(packedNameFrom(c.packed))) << c.packed;
    EXPECT_EQ(packedNameFrom(c.packed), fromEditName(c.edit)) << c.edit;
  }
  // fromEditName goes through packDosName. A name without a dot gets a blank extension, and the
  // last case shows text after the extension's blanks being dropped.
  EXPECT_EQ(packedNameFrom("README     "), fromEditName("README"));
  EXPECT_EQ(packedNameFrom("A       B  "), fromEditName("A.B"));
  EXPECT_EQ(packedNameFrom("FOO     TXT"), fromEditName("FOO.TXT   THE REST"));
}

TEST(FileListTest, TagsFlipAllClearAllAndNextTag) {
  EditorOnIndex r(twelveEntries());
  // Each at(k) below is read against this key order: at(3) is after the second F2, and at(11) and
  // at(12) are after F7 and F8.
  r.fileList({functionKey(2), kKeyDown, functionKey(2),  // tags 1 and 3, on line 4
              kKeyShiftTab,                              // back to 3
              kKeyShiftTab,                              // back to 1
              kKeyShiftTab,                              // none before: stays
              kKeyTab,                                   // on to 3
              kKeyTab,                                   // none after: stays
              kKeyAltMinus, functionKey(2),              // the last entry, stays on it
              functionKey(7),                            // flips all: 9 tagged
              functionKey(8),                            // none
              kKeyEsc});
  EXPECT_EQ(row({{5, "F3=Line Number"}, {37, "Tagged: 1"}, {65, "Tab=Next Tag"}}),
            rowText(r.at(1), 23));
  EXPECT_EQ(listLine(1, true, "123.TXT", "C:\\FILES\\"), rowText(r.at(1), 8));
  EXPECT_EQ(listColours(true, 58), rowColours(r.at(1), 8));
  EXPECT_EQ(11, r.at(3).cursor.row);  // on 4
  EXPECT_EQ(10, r.at(4).cursor.row);
  EXPECT_EQ(8, r.at(5).cursor.row);
  EXPECT_EQ(8, r.at(6).cursor.row);
  EXPECT_EQ(10, r.at(7).cursor.row);
  EXPECT_EQ(10, r.at(8).cursor.row);
  // F2 turns into Down, and moveListPosition keeps the last entry where it is.
  EXPECT_EQ(9, r.at(10).cursor.row);  // F2 on the last entry stays there
  EXPECT_EQ(listLine(12, true, "ZULU.ZIP░░░░", "C:\\FILES\\"), rowText(r.at(10), 9));
  EXPECT_EQ(row({{5, "F3=Line Number"}, {37, "Tagged: 9"}, {65, "Tab=Next Tag"}}),
            rowText(r.at(11), 23));
  // F7 toggles every entry. ZED was untagged and is now tagged, ZULU the reverse: the three tags
  // become 12 - 3 = 9.
  EXPECT_EQ(listLine(11, true, "ZED.TXT", "D:\\CDROM\\DISC1\\"), rowText(r.at(11), 8));
  EXPECT_EQ(listLine(12, false, "ZULU.ZIP░░░░", "C:\\FILES\\"), rowText(r.at(11), 9));
  // flipAll blanks the message in kKeepColour, so the eight cells keep the white of "Wait....".
  EXPECT_EQ("", rowText(r.at(11), 18));  // "Wait...." is gone, its white stays
  EXPECT_EQ(std::string(8, 'w'), rowColours(r.at(11), 18));
  EXPECT_EQ(row({{5, "F3=Line Number"}, {37, "Tagged: 0"}, {65, "Tab=Next Tag"}}),
            rowText(r.at(12), 23));
  EXPECT_EQ(listLine(11, false, "ZED.TXT", "D:\\CDROM\\DISC1\\"), rowText(r.at(12), 8));
  EXPECT_EQ(0, r.editor.state.model.taggedCount);
  // Tags live only in the model, so the index bytes stay as built.
  EXPECT_EQ(twelveEntries(), r.bytes());
}

TEST(FileListTest, FlipAllKeepsEveryCountInStep) {
  EditorOnIndex r(twelveEntries());
  // The two F2 presses tag 123.TXT and AB.ZIP, and F7 then flips all twelve: 12 - 2 = 10.
  r.fileList({functionKey(2), functionKey(2), functionKey(7), kKeyEsc});
  const EditorState& s = r.editor.state;
  EXPECT_EQ(10, s.model.taggedCount);
  EXPECT_EQ(4, s.model.pathTagCounts[0]);  // 123, AB: were tagged; CHARLIE, ECHO, GOLF, ZULU
  EXPECT_EQ(6, s.model.pathTagCounts[1]);
  // The expectations read taggedBounds as running totals by letter group. [1] is the count before
  // A, [2] the count through A, [27] the count of all tags.
  EXPECT_EQ(10, s.model.taggedBounds[27]);
  EXPECT_EQ(0, s.model.taggedBounds[1]);  // 123 untagged
  EXPECT_EQ(1, s.model.taggedBounds[2]);  // ALPHA only in A
}

TEST(FileListTest, PathMovesCarryTheTagCount) {
  EditorOnIndex r(twelveEntries());
  // F5 on path 0 and the second F6 on the last path (1) clamp to the same number. moveToPath then
  // returns without a write.
  r.fileList({functionKey(5),                  // path 0: stays
              functionKey(2), kKeyUp,          // tag entry 1
              functionKey(6),                  // to path 1
              functionKey(6),                  // the last path: stays
              kKeyDown, kKeyDown, functionKey(5),  // ALPHA to path 0
              kKeyEsc});
  EXPECT_EQ(1, r.record(0).pathNumber);
  EXPECT_EQ(0, r.record(2).pathNumber);
  std::string expected = twelveEntries();
  // Byte 11 of a record holds the path number here, so entry 1 now points at path 1 and ALPHA at
  // path 0.
  expected[128 + 11] = 1;
  expected[128 + 13 * 2 + 11] = 0;
  EXPECT_EQ(expected, r.bytes());
  EXPECT_EQ(listLine(1, true, "123.TXT░░░░░", "D:\\CDROM\\DISC1\\"), rowText(r.at(4), 8));
  // The tagged entry 123.TXT moved its count from path 0 to path 1, and ALPHA, untagged, moved
  // none.
  EXPECT_EQ(0, r.editor.state.model.pathTagCounts[0]);
  EXPECT_EQ(1, r.editor.state.model.pathTagCounts[1]);
  // A move past either end of the paths is silent: no beep.
  EXPECT_EQ(0u, r.script.beeps.size());
}

TEST(FileListTest, LetterJumpsAndLineNumbers) {
  EditorOnIndex r(twelveEntries());
  r.script.addKeys({altLetter('M'),                     // no M entries: ZED, the M start
                    altLetter('a'), altDigit('0'), kKeyAltEquals, kKeyPgUp, kKeyUp,
                    functionKey(3)});
  // The F3 box reads its own keys, so each typed digit and Enter is one more key read.
  r.script.addText("5\r");
  r.script.addKeys({functionKey(3)});
  r.script.addText("0\r");
  r.script.addKeys({functionKey(3), kKeyCtrlX, kKeyEnter});  // empty: the first
  r.script.addKeys({functionKey(3)});
  r.script.addText("99\r");
  r.script.addKeys({functionKey(3), '7', kKeyEsc});  // Esc keeps the position
  r.script.addKeys({functionKey(1), kKeyEsc});
  r.fileList({});
  auto current = [&](size_t k) {
    const ScreenImage& s = r.at(k);
    return rowText(s, s.cursor.row).substr(0, 5);
  };
  // current(k) is the number on the cursor's row. Each value is the position after key k-1, so
  // current(1) follows Alt-M.
  EXPECT_EQ("   11", current(1));  // Alt-M
  EXPECT_EQ("    2", current(2));  // Alt-A: AB.ZIP
  EXPECT_EQ("    1", current(3));  // Alt-0
  EXPECT_EQ("   12", current(4));  // Alt-equals
  EXPECT_EQ("    2", current(5));  // PgUp
  EXPECT_EQ("    1", current(6));  // Up
  // The line-number box.
  const ScreenImage& box = r.at(7);
  EXPECT_EQ("╔═══════════════════════╗", rowText(box, 17).substr(0, 75));
  EXPECT_EQ("║ Line Number:  ░░░░░░░ ║", rowText(box, 18));
  EXPECT_EQ("gg" + std::string(21, 'c') + "gg", rowColours(box, 18));
  EXPECT_EQ("╚═══════════════════════╝", rowText(box, 19).substr(0, 75));
  EXPECT_EQ("    5", current(9));
  EXPECT_EQ(listLine(5, false, "CHARLIE.ARC░", "C:\\FILES\\"), rowText(r.at(9), 12));
  EXPECT_EQ(row({{10, "Tag First: OFF"}, {57, "Close Match: OFF"}}), rowText(r.at(9), 19));
  // Line numbers clamp: 0 gives the first entry and 99 the last of twelve.
  EXPECT_EQ("    1", current(12));  // 0
  EXPECT_EQ("    1", current(15));  // empty
  EXPECT_EQ("   12", current(19));  // 99
  // The box offers the text typed last; Esc leaves the position alone.
  EXPECT_EQ("║ Line Number:  99░░░░░ ║", rowText(r.at(20), 18));
  EXPECT_EQ("   12", current(22));
  EXPECT_EQ("   12", current(23));  // F1 beeps
  ASSERT_EQ(1u, r.script.beeps.size());
  // F1 has no binding in the list and gives a 10-tick beep.
  EXPECT_EQ(10, r.script.beeps[0].ticks);
}

TEST(FileListTest, TagMenuTogglesAndLeaves) {
  EditorOnIndex r(twelveEntries());
  // The two match options are toggled inside the menu. The first Esc leaves the menu and the
  // second leaves the list.
  r.fileList({functionKey(10), altLetter('T'), 'x', altLetter('C'), kKeyEsc, kKeyEsc});
  const ScreenImage& menu = r.at(1);
  EXPECT_EQ(row({{29, " 1. Tag Duplicates"}}), rowText(menu, 7));
  EXPECT_EQ(row({{29, " 6. Tag by Dups Report Import"}}), rowText(menu, 17));
  EXPECT_EQ(std::string(28, '.') + std::string(29, 'w'), rowColours(menu, 17));
  // tagMenu clears rows 6-18 and the legend box, and its items use the odd rows 7-17 only.
  EXPECT_EQ("", rowText(menu, 6));
  EXPECT_EQ("", rowText(menu, 8));
  EXPECT_EQ("", rowText(menu, 23));
  EXPECT_EQ(row({{5, "Alt-T=Toggle Tag First                          Alt-C=Toggle Close Match"}}),
            rowText(menu, 24));
  EXPECT_EQ(row({{10, "Tag First: ON"}, {57, "Close Match: OFF"}}), rowText(r.at(2), 19));
  EXPECT_EQ(row({{10, "Tag First: ON"}, {57, "Close Match: ON"}}), rowText(r.at(4), 19));
  // A key with no binding in the tag menu beeps and the menu stays open.
  EXPECT_EQ(1u, r.script.beeps.size());  // 'x'
  EXPECT_TRUE(r.editor.state.tagFirst);
  EXPECT_TRUE(r.editor.state.closeMatch);
  // Esc: the list again, with its legend.
  const ScreenImage& back = r.at(5);
  EXPECT_EQ(row({{35, "Edit Files"}}), rowText(back, 6));
  // The list comes back redrawn, because onKey sets drawnPage_ to -1 after the menu.
  EXPECT_EQ(listLine(2, false, "AB.ZIP", "C:\\FILES\\"), rowText(back, 9));
  EXPECT_EQ(row({{5, "F3=Line Number"}, {37, "Tagged: 0"}, {65, "Tab=Next Tag"}}),
            rowText(back, 23));
}

TEST(FileListTest, EmptyIndexAndCountBeyondTheFile) {
  EditorOnIndex empty(testing::buildIndex({}, {}));
  // With no entries every key below either finds nothing to act on or, for F7, reads zero records,
  // so the index bytes stay the same.
  empty.fileList({functionKey(2), functionKey(5), functionKey(6), functionKey(7), kKeyTab,
                  kKeyPgDn, functionKey(3), kKeyEnter, kKeyEsc});
  for (int rr = 7; rr <= 18; ++rr) EXPECT_EQ("", rowText(empty.at(8), rr)) << rr;
  EXPECT_EQ(0, empty.editor.state.model.taggedCount);
  EXPECT_EQ(testing::buildIndex({}, {}), empty.bytes());
  EXPECT_FALSE(empty.failure.failed());

  // 255 entries claimed, 21 whole ones in the file (the last 9 are path
  // bytes): the list ends at the 21st.
  std::string claims = twelveEntries();
  // The header's first byte is the claimed count. recordsInFile limits it to 21, the whole 13-byte
  // records after the header.
  claims[0] = '\xFF';
  ASSERT_EQ(128u + 13 * 21 + 11, claims.size());
  EditorOnIndex over(claims);
  over.fileList({kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyAltMinus, functionKey(7), functionKey(6),
                 kKeyEsc});
  EXPECT_EQ("   21", rowText(over.at(3), 8).substr(0, 5));
  EXPECT_EQ(8, over.at(3).cursor.row);
  EXPECT_EQ("", rowText(over.at(3), 9));
  EXPECT_EQ(8, over.at(4).cursor.row);
  // F7 reads and tags all 21 records the file holds, the header's 255 notwithstanding.
  EXPECT_EQ(21, over.editor.state.model.taggedCount);
  // No paths (the table would lie beyond the file): F6 changes nothing.
  EXPECT_EQ(claims, over.bytes());
  EXPECT_FALSE(over.failure.failed());
}

TEST(FileListTest, FailedWritesAreShownAndChangeNothing) {
  struct Case {
    const char* what;
    bool readOnly;
    const char* message;
  };
  const Case cases[] = {
      {"read-only", true, "Cannot write MAIN.IDX: Permission denied"},
      {"disk full", false, "Cannot write MAIN.IDX: No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorOnIndex r(twelveEntries());
    // Read-only makes open fall back to read mode and keep the refusal. Disk full opens for
    // writing, but each write fails.
    if (c.readOnly) r.m.fs.setReadOnly("MAIN.IDX", true);
    else r.m.fs.failWritesAfter = 0;
    r.script.addKeys({functionKey(2), kKeyUp, kKeyCtrlX});
    r.script.addText("new.txt");
    r.script.addKeys({kKeyDown, kKeyUp, functionKey(6), kKeyDown, kKeyEsc});
    r.fileList({});
    // The rename: refused, the old name back on its line.
    const ScreenImage& renamed = r.at(11);
    EXPECT_EQ(c.message, rowText(renamed, 18));
    // showFileFailure pads the text to 80 columns, all light red.
    EXPECT_EQ(std::string(80, 'r'), rowColours(renamed, 18));
    EXPECT_EQ(listLine(1, true, "123.TXT", "C:\\FILES\\"), rowText(renamed, 8));
    // The field loop clears the message row once editField returns a key.
    EXPECT_EQ("", rowText(r.at(12), 18));  // the next key clears it
    // F6: refused, the path and the tag count stay.
    EXPECT_EQ(c.message, rowText(r.at(13), 18));
    EXPECT_EQ(listLine(1, true, "123.TXT░░░░░", "C:\\FILES\\"), rowText(r.at(13), 8));
    // writeEntry fails before tagEntry runs, so the tag stays counted in path 0.
    EXPECT_EQ(1, r.editor.state.model.pathTagCounts[0]);
    EXPECT_EQ(0, r.editor.state.model.pathTagCounts[1]);
    EXPECT_EQ(twelveEntries(), r.bytes());
    // A refused write is shown on screen and the list goes on; run returns no failure.
    EXPECT_FALSE(r.failure.failed());
  }
}

TEST(FileListTest, RenamingATaggedEntryMovesItsLetterCount) {
  EditorOnIndex r(twelveEntries());
  r.script.addKeys({functionKey(2), kKeyUp, kKeyCtrlX});
  // Renaming tagged 123.TXT to MINE.TXT moves its count out of group 0 and into M.
  r.script.addText("mine.txt");
  r.script.addKeys({kKeyEnter, kKeyEsc});
  r.fileList({});
  const auto& tagged = r.editor.state.model.taggedBounds;
  // Running totals: 0 through group 0, 0 through L, 1 through M.
  EXPECT_EQ(0, tagged[1]);   // none before A any more
  EXPECT_EQ(0, tagged[13]);  // none before M
  EXPECT_EQ(1, tagged[14]);  // one in M
  EXPECT_EQ(1, tagged[27]);
  EXPECT_EQ(1, r.editor.state.model.taggedCount);
}

TEST(FileListTest, PagingALargestIndexReadsOnlyItsPages) {
  std::vector<FileEntry> records;
  // The largest index, 65535 entries by the counts below, spread over three paths by n % 3.
  for (uint32_t n = 0; n < kMaxFileCount; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "F%07u.ZIP", n);
    records.push_back(entry(name, static_cast<uint16_t>(n % 3)));
  }
  std::string bytes = testing::buildIndex(records, {"C:\\A\\", "C:\\B\\", "C:\\C\\"});
  EditorOnIndex r(bytes, "MAIN.IDX", /*countReads=*/true);
  // Only the reads the list makes are counted, not those that loaded the index.
  r.counting->bytesRead = 0;
  std::vector<int> keys(100, kKeyPgDn);
  keys.insert(keys.end(), {kKeyAltMinus, kKeyEsc});
  r.fileList(keys);
  // 102 pages of ten entries (the first, 100 more, the last).
  EXPECT_EQ(102u * 10 * kFileEntrySize - 5 * kFileEntrySize, r.counting->bytesRead);
  EXPECT_EQ(listLine(65535, false, "F0065534.ZIP", "C:\\C\\"),
            rowText(r.script.shown(), 12));

  // A second visit reads the file from start to end once for F7. Names with n % 3 == 2 (2, 5, ...,
  // 65534) number 21845.
  r.fileList({functionKey(7), kKeyEsc});
  EXPECT_EQ(65535, r.editor.state.model.taggedCount);
  EXPECT_EQ(21845, r.editor.state.model.pathTagCounts[2]);
}

TEST(EditorListsTest, MainMenuItemsTwoAndThree) {
  testing::EditRun r;
  r.m.fs.addFile("MAIN.IDX", twelveEntries());
  // '2' opens the file list, where F2 tags 123.TXT, and Esc returns to the main menu. '3' then
  // shows the path list with that tag.
  EXPECT_EQ(kExitOk, r.run("main", {'2', functionKey(2), kKeyEsc, '3', kKeyEsc, '4', 'x',
                                    kKeyEsc}));
  EXPECT_EQ(row({{35, "Edit Files"}}), rowText(r.at(1), 6));
  EXPECT_EQ(std::string(28, ' ') + " 1. Select .IDX File", rowText(r.at(3), 7));
  EXPECT_EQ(row({{35, "Edit Paths"}}), rowText(r.at(4), 6));
  // The tag set in the file list shows in the path list and the breakdown.
  EXPECT_EQ(row({{1, "    1: C:\\FILES\\" + rep(55, "░")}, {74, "     1"}}), rowText(r.at(4), 8));
  EXPECT_EQ(row({{1, "    2: D:\\CDROM\\DISC1\\"}, {74, "     0"}}), rowText(r.at(4), 9));
  EXPECT_EQ("Tagged Files: 1", rowText(r.at(6), 13));
}

}  // namespace
}  // namespace vorla
