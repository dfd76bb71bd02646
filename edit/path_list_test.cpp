// The path list on scripted keys: its screen, and the path table written
// back in its stored form on Esc.
#include <gtest/gtest.h>

#include "edit/file_list.h"
#include "edit/keys.h"
#include "edit/editor_test_fixture.h"

namespace vorla {
namespace {

using testing::entry;
using testing::EditorOnIndex;
using testing::rep;
using testing::row;

// Lays out one 64-byte table entry: longer text is cut at 64 bytes and shorter text is padded with
// NUL bytes; no "\" is added, so expected values are written already in normal form.
std::string stored(const std::string& text) {
  std::string bytes = text.substr(0, 64);
  bytes.resize(64, '\0');
  return bytes;
}

// An index of two entries whose path table is given byte for byte.
std::string indexWithPaths(const std::vector<std::string>& paths) {
  // The table bytes go straight after what buildIndex gives for two entries and no further data.
  std::string bytes = testing::buildIndex({entry("A.ZIP", 0), entry("B.ZIP", 1)}, {});
  for (const std::string& path : paths) bytes += stored(path);
  return bytes;
}

// Skips the bytes before the table; the offset is the length of the two-entry index, which the
// normal-form test checks by comparing that prefix with indexWithPaths({}).
std::string pathTable(const std::string& bytes) { return bytes.substr(128 + 2 * 13); }

TEST(PathListTest, ScreenCellForCell) {
  std::vector<std::string> paths;
  for (int n = 1; n <= 12; ++n) paths.push_back("C:\\AREA" + std::to_string(n) + "\\");
  EditorOnIndex r(indexWithPaths(paths));
  // After this tag, path 2 counts one tagged entry and every other path none, as the count columns
  // of rows 8 and 9 show.
  tagEntry(r.editor.state.model, 'B', 1, 1, TagChange::kSet);
  r.pathList({kKeyDown, kKeyPgDn, kKeyEsc});
  const ScreenImage& s = r.at(0);
  EXPECT_EQ(row({{35, "Edit Paths"}}), rowText(s, 6));
  EXPECT_EQ(std::string(34, '.') + std::string(10, 'g'), rowColours(s, 6));
  // The path under the cursor is in the editing field: 55 shaded cells fill the 64-byte field
  // after the 9 characters of C:\AREA1\.
  EXPECT_EQ(row({{1, "    1: C:\\AREA1\\" + rep(55, "░")}, {74, "     0"}}), rowText(s, 8));
  EXPECT_EQ(row({{1, "    2: C:\\AREA2\\"}, {74, "     1"}}), rowText(s, 9));
  // Five yellow number cells, ": " in grey at columns 6 and 7, 64 white path cells from column 8,
  // two grey cells at 72 and 73, then six green count cells from column 74.
  const std::string colours = "yyyyy.." + std::string(64, 'w') + ".." + std::string(6, 'g');
  EXPECT_EQ(colours, rowColours(s, 8));
  EXPECT_EQ(colours, rowColours(s, 9));
  EXPECT_EQ(row({{1, "   10: C:\\AREA10\\"}, {74, "     0"}}), rowText(s, 17));
  EXPECT_EQ("", rowText(s, 18));
  EXPECT_EQ(8, s.cursor.row);
  EXPECT_EQ(8, s.cursor.col);
  EXPECT_EQ(9, r.at(1).cursor.row);
  // The last page: two paths, blank rows below.
  const ScreenImage& last = r.at(2);
  EXPECT_EQ(row({{1, "   11: C:\\AREA11\\"}, {74, "     0"}}), rowText(last, 8));
  EXPECT_EQ(row({{1, "   12: C:\\AREA12\\" + rep(54, "░")}, {74, "     0"}}), rowText(last, 9));
  // Page 1 holds only paths 11 and 12, so rows 10 to 17 are cleared to blanks.
  for (int rr = 10; rr <= 17; ++rr) EXPECT_EQ("", rowText(last, rr)) << rr;
  // Paths in their stored form are not written again.
  EXPECT_EQ(indexWithPaths(paths), r.bytes());
}

TEST(PathListTest, EditsAreStoredInTheirNormalForm) {
  // Exactly 64 bytes with no room left for a "\", so its stored form stays as given.
  const std::string longPath = "C:\\" + std::string(61, 'L');
  EditorOnIndex r(indexWithPaths({"C:\\FILES\\", "C:\\GONE\\", longPath,
                            "C:\\BLANKS\\" + std::string(54, ' '), "c:\\lower\\",
                            "C:\\NOSLASH", "C:\\KEPT\\", "e:\\untouched"}));
  r.script.addKeys({kKeyCtrlX});
  r.script.addText("d:\\new\\files");
  // Down leaves the first path; Ctrl-X then Enter empties the second, whose stored form is a lone
  // "\", and that Enter steps to the third; four Downs reach the seventh, where Esc undoes Ctrl-X
  // and 'x'.
  r.script.addKeys({kKeyDown, kKeyCtrlX, kKeyEnter,  // emptied
                    kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyCtrlX, 'x',
                    kKeyEsc});  // leaves the screen, the seventh path as it was
  r.pathList({});
  // Paths that passed through the field come back in capitals, like c:\lower\; the eighth, never
  // entered, keeps its lower case and only gains the "\".
  std::string expected = stored("D:\\NEW\\FILES\\") + stored("\\") + stored(longPath) +
                         stored("C:\\BLANKS\\") + stored("C:\\LOWER\\") +
                         stored("C:\\NOSLASH\\") + stored("C:\\KEPT\\") +
                         stored("e:\\untouched\\");
  EXPECT_EQ(expected, pathTable(r.bytes()));
  // The index before the path table is left as it was.
  EXPECT_EQ(indexWithPaths({}), r.bytes().substr(0, 128 + 2 * 13));
  // Memory holds what the file holds.
  for (size_t n = 0; n < 8; ++n)
    EXPECT_EQ(expected.substr(n * 64, 64), std::string(r.editor.state.model.paths[n].bytes.begin(),
                                                       r.editor.state.model.paths[n].bytes.end()))
        << n;
  // Typed in lower case, shown in upper case.
  EXPECT_EQ(row({{1, "    1: D:\\NEW\\FILES"}, {74, "     0"}}), rowText(r.at(14), 8));
}

TEST(PathListTest, EscRightAfterEntryNormalisesEveryPath) {
  // Neither path is edited, yet Esc writes both in normal form: trailing blanks dropped, a "\"
  // added, the lower case kept since nothing is typed.
  EditorOnIndex r(indexWithPaths({"C:\\FILES\\" + std::string(55, ' '), "d:\\lower", "\\"}));
  r.pathList({kKeyEsc});
  EXPECT_EQ(stored("C:\\FILES\\") + stored("d:\\lower\\") + stored("\\"), pathTable(r.bytes()));
}

TEST(PathListTest, KeysTheFieldEndsAndTheLineNumberBox) {
  std::vector<std::string> paths;
  for (int n = 1; n <= 25; ++n) paths.push_back("C:\\P" + std::to_string(n) + "\\");
  EditorOnIndex r(indexWithPaths(paths));
  r.script.addKeys({functionKey(2), functionKey(5), functionKey(7), functionKey(10),  // nothing
                    functionKey(1),                                                   // beeps
                    altLetter('Q'),  // refused by the field, which goes on
                    functionKey(3)});
  r.script.addText("22\r");
  r.script.addKeys({kKeyPgDn, kKeyUp, kKeyEsc});
  r.pathList({});
  // The line number of the path under the cursor: the first five cells of the cursor's row.
  auto current = [&](size_t k) {
    const ScreenImage& s = r.at(k);
    return rowText(s, s.cursor.row).substr(0, 5);
  };
  // Still on path 1 when F1 (read 4) and F3 (read 6) are read: the four function keys, F1 and
  // Alt-Q move nothing.
  EXPECT_EQ("    1", current(4));
  EXPECT_EQ("    1", current(6));
  ASSERT_EQ(2u, r.script.beeps.size());
  EXPECT_EQ(10, r.script.beeps[0].ticks);  // F1 in the list
  EXPECT_EQ(2, r.script.beeps[1].ticks);   // Alt-Q in the field
  // At read 7, the first '2', the line-number box is open on row 18.
  EXPECT_EQ("║ Line Number:  ░░░░░░░ ║", rowText(r.at(7), 18));
  // After Enter the cursor is on path 22, the second row of the page that starts at path 21.
  EXPECT_EQ("   22", current(10));
  EXPECT_EQ(row({{1, "   21: C:\\P21\\"}, {74, "     0"}}), rowText(r.at(10), 8));
  // PgDn from 22 would give 32 and is held at the last path, 25; Up then gives 24.
  EXPECT_EQ("   25", current(11));
  EXPECT_EQ("   24", current(12));
  EXPECT_EQ(indexWithPaths(paths), r.bytes());
}

TEST(PathListTest, NoPathsAndAFailedWrite) {
  EditorOnIndex none(testing::buildIndex({entry("A.ZIP", 0)}, {}));
  // With no paths the loop reads keys with no field; by the read of Esc nothing is left on rows 7
  // to 19, and nothing is written.
  none.pathList({kKeyDown, functionKey(3), kKeyEnter, 'x', kKeyEsc});
  for (int rr = 7; rr <= 19; ++rr) EXPECT_EQ("", rowText(none.at(4), rr)) << rr;
  EXPECT_EQ(testing::buildIndex({entry("A.ZIP", 0)}, {}), none.bytes());
  EXPECT_FALSE(none.failure.failed());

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
    const std::string bytes = indexWithPaths({"C:\\FILES\\", "C:\\MORE"});
    EditorOnIndex r(bytes);
    // Read-only: the open for writing fails, so the table is read back through a new read-only
    // open. Disk full: the open succeeds, the write fails, and the same file is read back.
    if (c.readOnly) r.m.fs.setReadOnly("MAIN.IDX", true);
    else r.m.fs.failWritesAfter = 0;
    r.script.addKeys({kKeyCtrlX});
    r.script.addText("x:\\");
    // Esc tries the write; Enter answers the message.
    r.script.addKeys({kKeyEsc, kKeyEnter});
    r.pathList({});
    // The screen at the last key read, the Enter, while the message is up.
    const ScreenImage& s = r.at(r.script.keyReads() - 1);
    EXPECT_EQ(c.message, rowText(s, 18));
    EXPECT_EQ(std::string(80, 'r'), rowColours(s, 18));
    EXPECT_EQ("The paths were not saved.  Press any key.", rowText(s, 19));
    EXPECT_EQ(0u, r.script.keysLeft());
    EXPECT_EQ(bytes, r.bytes());
    EXPECT_EQ("C:\\MORE", pathText(r.editor.state.model.paths[1]));
    EXPECT_EQ("C:\\FILES\\", pathText(r.editor.state.model.paths[0]));
    // A failed write whose table can still be read back is not a failure of the list.
    EXPECT_FALSE(r.failure.failed());
  }
}

TEST(PathListTest, TagCountsFollowTheFileListAndF8) {
  EditorOnIndex r(indexWithPaths({"C:\\ONE\\", "C:\\TWO\\"}));
  // Key reads 0 to 4 go to the file list, so the path list's Esc is read 5; by then path 2 counts
  // one tagged entry.
  r.fileList({functionKey(2), functionKey(6), kKeyUp, functionKey(6), kKeyEsc});
  r.pathList({kKeyEsc});
  EXPECT_EQ(row({{1, "    1: C:\\ONE\\" + rep(57, "░")}, {74, "     0"}}),
            rowText(r.at(5), 8));
  EXPECT_EQ(row({{1, "    2: C:\\TWO\\"}, {74, "     1"}}), rowText(r.at(5), 9));
  // F8 in the file list (reads 6 and 7) brings the count back to 0, seen at read 8.
  r.fileList({functionKey(8), kKeyEsc});
  r.pathList({kKeyEsc});
  EXPECT_EQ(row({{1, "    2: C:\\TWO\\"}, {74, "     0"}}), rowText(r.at(8), 9));
}

}  // namespace
}  // namespace vorla
