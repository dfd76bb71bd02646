// Main menu items 5 and 6: the indexes they write, their questions, the
// space check, and that a failure never costs the edited index.
#include <gtest/gtest.h>

#include <set>

#include "core/index_file.h"
#include "edit/editor_test_fixture.h"
#include "edit/writers.h"

namespace vorla {
namespace {

using testing::EditorOnIndex;
using testing::entry;

std::vector<std::string> pathsP(int n) {
  std::vector<std::string> paths;
  for (int i = 0; i < n; ++i) paths.push_back("C:\\P" + std::to_string(i) + "\\");
  return paths;
}

// 0 A path 2, 1 B path 1, 2 C path 5, 3 D path 2, 4 E path 0.
std::string sixPathIndex() {
  return testing::buildSortedIndex({entry("A.ZIP", 2), entry("B.ZIP", 1), entry("C.ZIP", 5),
                                    entry("D.ZIP", 2), entry("E.ZIP", 0)},
                                   pathsP(6));
}

void tagAt(EditorOnIndex& e, uint32_t n, const char* name, int32_t path) {
  tagEntry(e.editor.state.model, testing::packName(name), path, n, TagChange::kSet);
}

TEST(WriteTaggedTest, OnlyTheUsedPathsRenumbered) {
  for (bool countsLie : {false, true}) {
    SCOPED_TRACE(countsLie ? "per-path counts wrong" : "per-path counts right");
    EditorOnIndex e(sixPathIndex());
    tagAt(e, 0, "A.ZIP", 2);
    tagAt(e, 2, "C.ZIP", 5);
    tagAt(e, 3, "D.ZIP", 2);
    // As after F5/F6 on a tagged entry: the counts say paths 0 and 1.
    if (countsLie) e.editor.state.model.pathTagCounts = {2, 1, 0, 0, 0, 0};
    e.keys("new.idx\r");
    writeTaggedToNewIndex(e.editor);
    EXPECT_EQ(testing::buildIndex({entry("A.ZIP", 0), entry("C.ZIP", 1), entry("D.ZIP", 0)},
                                  {"C:\\P2\\", "C:\\P5\\"}),
              e.m.fs.contents("NEW.IDX"));
    // Tags and the edited index stay as they were.
    EXPECT_EQ((std::vector<uint32_t>{0, 2, 3}), e.tagged());
    EXPECT_EQ(sixPathIndex(), e.m.fs.contents("MAIN.IDX"));
    std::string empty;
    for (int i = 0; i < 60; ++i) empty += "░";
    EXPECT_EQ("Enter File Name:  " + empty, rowText(e.script.atKey(0), 8));
    EXPECT_EQ("Creating NEW.IDX", rowText(e.now(), 12));
    EXPECT_EQ(std::string(16, 'g'), rowColours(e.now(), 12));
    EXPECT_EQ("      5        3", rowText(e.now(), 14));
    EXPECT_EQ(std::string(16, 'y'), rowColours(e.now(), 14));
    EXPECT_EQ(std::set<std::string>({"MAIN.IDX", "NEW.IDX"}), e.m.fs.fileNames());
  }
}

TEST(WriteTaggedTest, LettersWithoutEntriesTakeTheNextStart) {
  EditorOnIndex e(testing::buildSortedIndex(
      {entry("ALPHA", 0), entry("BETA", 0), entry("CHARLIE", 0), entry("CAT", 0)}, {"C:\\"}));
  tagAt(e, 0, "ALPHA", 0);
  tagAt(e, 2, "CAT", 0);
  tagAt(e, 3, "CHARLIE", 0);
  e.keys("AC.IDX\r");
  writeTaggedToNewIndex(e.editor);
  std::string written = e.m.fs.contents("AC.IDX");
  ASSERT_EQ(128u + 3 * 13 + 64, written.size());
  IndexHeader header = decodeHeader(reinterpret_cast<const uint8_t*>(written.data()));
  EXPECT_EQ(3, header.count);
  EXPECT_EQ(0, header.letterStarts[0]);  // A
  EXPECT_EQ(1, header.letterStarts[1]);  // B, as C
  EXPECT_EQ(1, header.letterStarts[2]);  // C
  for (int i = 3; i < kLetterCount; ++i) EXPECT_EQ(3, header.letterStarts[i]);
  EXPECT_EQ(std::string(74, '\0'), written.substr(54, 74));
}

TEST(WriteTaggedTest, EntriesWithoutAPathAreLeftOutAndSaidSo) {
  EditorOnIndex e(testing::buildIndex({entry("A", 0), entry("B", 9)}, {"C:\\"}));
  tagAt(e, 0, "A", 0);
  tagAt(e, 1, "B", 9);
  e.keys("NEW.IDX\rx");
  writeTaggedToNewIndex(e.editor);
  EXPECT_EQ(testing::buildIndex({entry("A", 0)}, {"C:\\"}), e.m.fs.contents("NEW.IDX"));
  EXPECT_EQ("Left out, since their path number names no path: 1", rowText(e.script.atKey(8), 16));
  EXPECT_EQ(0u, e.script.keysLeft());
}

TEST(WriteTaggedTest, NameQuestionsAndRefusals) {
  EditorOnIndex e(sixPathIndex());
  tagAt(e, 4, "E.ZIP", 0);
  e.m.fs.addFile("OLD.IDX", "old");
  const std::set<std::string> before = e.m.fs.fileNames();

  // Esc, and an empty name, write nothing.
  e.keys("\x1b");
  writeTaggedToNewIndex(e.editor);
  e.keys("\r");
  writeTaggedToNewIndex(e.editor);
  EXPECT_EQ(before, e.m.fs.fileNames());

  // N asks for the name again, Esc at the question leaves; the old file is
  // untouched.
  e.keys("old.idx\rn\r");
  e.codes({kKeyEsc});
  writeTaggedToNewIndex(e.editor);
  const ScreenImage& question = e.script.atKey(10);
  EXPECT_EQ("Enter File Name:  OLD.IDX", rowText(question, 8));
  EXPECT_EQ("File exists!  Overwrite it (Y/N) ?", rowText(question, 10));
  EXPECT_EQ(std::string(35, 'c'), rowColours(question, 10));
  EXPECT_EQ("", rowText(e.script.atKey(11), 10));  // asked for the name again
  EXPECT_EQ("File exists!  Overwrite it (Y/N) ? N", rowText(e.now(), 10));
  EXPECT_EQ("old", e.m.fs.contents("OLD.IDX"));

  // Y replaces it; the name typed last is offered.
  e.keys("\ry");
  writeTaggedToNewIndex(e.editor);
  EXPECT_EQ(testing::buildIndex({entry("E.ZIP", 0)}, {"C:\\P0\\"}),
            e.m.fs.contents("OLD.IDX"));
  EXPECT_EQ(before, e.m.fs.fileNames());

  // The index being edited is never the target.
  e.keys("main.idx\rx");
  e.codes({kKeyEsc});
  writeTaggedToNewIndex(e.editor);
  EXPECT_EQ("That is the index being edited!  Choose another name.",
            rowText(e.script.atKey(e.script.keyReads() - 2), 10));
  EXPECT_EQ(sixPathIndex(), e.m.fs.contents("MAIN.IDX"));
}

TEST(WriteTaggedTest, NotEnoughSpaceCountsEveryPath) {
  EditorOnIndex e(testing::buildSortedIndex({entry("A", 0), entry("B", 9)}, pathsP(10)));
  tagAt(e, 0, "A", 0);
  e.m.fs.freeBytes = 780;  // 128 + 13 + 640 = 781 needed
  e.keys("NEW.IDX\rx");
  writeTaggedToNewIndex(e.editor);
  const ScreenImage& s = e.script.atKey(8);
  EXPECT_EQ("Not enough Disk Space to create NEW.IDX", rowText(s, 12));
  EXPECT_EQ(std::string(39, 'r'), rowColours(s, 12));
  EXPECT_EQ("     781 required,     780 free.", rowText(s, 13));
  EXPECT_EQ(std::string(32, 'c'), rowColours(s, 13));
  EXPECT_FALSE(e.m.fs.exists("NEW.IDX"));

  e.m.fs.freeBytes = 781;
  e.keys("\r");
  writeTaggedToNewIndex(e.editor);
  EXPECT_EQ(128u + 13 + 64, e.m.fs.contents("NEW.IDX").size());
}

// A new index that cannot be made is said so on the screen; the tags stay
// for another try and the run goes on.
TEST(WriteTaggedTest, AFailedNewIndexLeavesNothingAndKeepsTheTags) {
  struct Case {
    const char* what;
    const char* typed;
    int64_t failWritesAfter;
    const char* message;
  };
  const Case cases[] = {
      {"no such folder", "NOWHERE/NEW.IDX\rx", -1, "Nothing written: cannot create NOWHERE/NEW.IDX: "},
      {"disk full", "NEW.IDX\rx", 100, "Nothing written: cannot write NEW.IDX: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorOnIndex e(sixPathIndex());
    tagAt(e, 4, "E.ZIP", 0);
    const std::set<std::string> before = e.m.fs.fileNames();
    e.m.fs.failWritesAfter = c.failWritesAfter;
    e.keys(c.typed);
    writeTaggedToNewIndex(e.editor);
    std::string row = rowText(e.script.atKey(e.script.keyReads() - 1), 12);
    EXPECT_EQ(c.message, row.substr(0, std::string(c.message).size()));
    EXPECT_EQ(before, e.m.fs.fileNames());
    EXPECT_EQ(1, e.editor.state.model.taggedCount);
    EXPECT_EQ(0u, e.script.keysLeft());
  }
}

// Y at the question only marks the old file: a failure afterwards, or a
// read-only file, leaves it byte for byte.
TEST(WriteTaggedTest, AFailureAfterYesKeepsTheOldFile) {
  struct Case {
    const char* what;
    int64_t failWritesAfter;
    bool failRenames;
    bool readOnly;
  };
  const Case cases[] = {
      {"disk full", 100, false, false},
      {"rename fails", -1, true, false},
      {"read-only", -1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorOnIndex e(sixPathIndex());
    tagAt(e, 4, "E.ZIP", 0);
    e.m.fs.addFile("OLD.IDX", "old");
    e.m.fs.setReadOnly("OLD.IDX", c.readOnly);
    const std::set<std::string> before = e.m.fs.fileNames();
    e.m.fs.failWritesAfter = c.failWritesAfter;
    e.m.fs.failRenames = c.failRenames;
    e.keys("old.idx\ryx");
    writeTaggedToNewIndex(e.editor);
    EXPECT_EQ("old", e.m.fs.contents("OLD.IDX"));
    EXPECT_EQ(before, e.m.fs.fileNames());
  }
}

// 0 A path 0, 1 B path 1, 2 C path 2, 3 D path 1.
std::string threePathIndex() {
  return testing::buildSortedIndex(
      {entry("A", 0), entry("B", 1), entry("C", 2), entry("D", 1)}, pathsP(3));
}

TEST(DeleteTaggedTest, QuestionAndTheReducedIndex) {
  EditorOnIndex e(threePathIndex());
  tagAt(e, 1, "B", 1);
  tagAt(e, 3, "D", 1);
  for (int key : {int{'n'}, kKeyEsc}) {
    e.codes({key});
    EXPECT_FALSE(deleteTaggedFromIndex(e.editor));
    EXPECT_EQ(threePathIndex(), e.m.fs.contents("MAIN.IDX"));
  }
  EXPECT_EQ("Delete 2 of 4 from MAIN.IDX", rowText(e.script.atKey(0), 9));
  EXPECT_EQ(std::string(27, 'g'), rowColours(e.script.atKey(0), 9));
  EXPECT_EQ("Are you sure (Y/N) ?", rowText(e.script.atKey(0), 10));

  e.keys("y");
  EXPECT_TRUE(deleteTaggedFromIndex(e.editor));
  // Path 1 lost all its entries and stays, with every number kept.
  EXPECT_EQ(testing::buildIndex({entry("A", 0), entry("C", 2)}, pathsP(3)),
            e.m.fs.contents("MAIN.IDX"));
  EXPECT_EQ("Creating MAIN.IDX", rowText(e.now(), 12));
  EXPECT_EQ("      4        2", rowText(e.now(), 14));
  EXPECT_EQ(std::set<std::string>({"MAIN.IDX"}), e.m.fs.fileNames());
}

TEST(DeleteTaggedTest, EveryEntryDeleted) {
  EditorOnIndex e(threePathIndex());
  for (uint32_t n = 0; n < 4; ++n) tagAt(e, n, "A", 0);
  e.keys("y");
  EXPECT_TRUE(deleteTaggedFromIndex(e.editor));
  std::string written = e.m.fs.contents("MAIN.IDX");
  EXPECT_EQ(testing::buildIndex({}, pathsP(3)), written);
  EXPECT_EQ(std::string(128, '\0'), written.substr(0, 128));
}

// The host fails in the middle of the rewrite, as a full disk or a killed
// editor would leave it: the old index stands, nothing else is left, and
// the run goes on with the index read again.
TEST(DeleteTaggedTest, AFailureNeverCostsTheIndex) {
  struct Case {
    const char* what;
    int64_t failWritesAfter;
    bool failRenames;
  };
  const Case cases[] = {
      {"write fails", 140, false},
      {"rename fails", -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditorOnIndex e(threePathIndex());
    tagAt(e, 1, "B", 1);
    e.m.fs.failWritesAfter = c.failWritesAfter;
    e.m.fs.failRenames = c.failRenames;
    e.keys("6yx4x");
    e.codes({kKeyEsc});
    EXPECT_EQ(MenuEnd::kEsc, runMainMenu(e.editor, &e.failure));
    EXPECT_EQ(threePathIndex(), e.m.fs.contents("MAIN.IDX"));
    EXPECT_EQ(std::set<std::string>({"MAIN.IDX"}), e.m.fs.fileNames());
    const std::string row = rowText(e.script.atKey(2), 12);
    EXPECT_EQ("Index left as it was: cannot write MAIN.IDX: ", row.substr(0, 45));
    EXPECT_EQ(std::string(row.size(), 'r'), rowColours(e.script.atKey(2), 12));
    // The next key is the main menu's; the index was read again, untagged.
    EXPECT_EQ(" 1. Select .IDX File", rowText(e.script.atKey(3), 7).substr(28));
    EXPECT_EQ("Tagged Files: 0", rowText(e.script.atKey(4), 13));
    EXPECT_EQ(0u, e.script.keysLeft());
  }
}

// A damaged index keeps every entry that is not deleted exactly as it was,
// also those whose path number names no path.
TEST(DeleteTaggedTest, EntriesWithoutAPathStayAsTheyWere) {
  const std::vector<FileEntry> records = {entry("A", 0), entry("B", static_cast<uint16_t>(-5)),
                                          entry("C", 12), entry("D", 32767), entry("E", 11)};
  EditorOnIndex e(testing::buildIndex(records, pathsP(12)));
  tagAt(e, 4, "E", 11);
  e.keys("y");
  EXPECT_TRUE(deleteTaggedFromIndex(e.editor));
  EXPECT_EQ(testing::buildIndex({records[0], records[1], records[2], records[3]}, pathsP(12)),
            e.m.fs.contents("MAIN.IDX"));
  EXPECT_EQ("      5        4", rowText(e.now(), 14));
  EXPECT_EQ("", rowText(e.now(), 16));  // nothing was left out
}

// A header that counts entries beyond the end of the file: item 6 would
// lose them, so it refuses and writes nothing.
TEST(DeleteTaggedTest, ACountBeyondTheFileIsRefused) {
  std::string bytes = threePathIndex();
  bytes[0] = '\xff';
  bytes[1] = '\xff';
  EditorOnIndex e(bytes);
  tagAt(e, 0, "A", 0);
  e.keys("yx");
  EXPECT_FALSE(deleteTaggedFromIndex(e.editor));
  const ScreenImage& s = e.script.atKey(0);
  EXPECT_EQ("MAIN.IDX is damaged: it counts 65,535 files, more than the file holds.",
            rowText(s, 9));
  EXPECT_EQ('r', rowColours(s, 9)[0]);
  EXPECT_EQ("Nothing deleted.  Press any key.", rowText(s, 10));
  EXPECT_EQ(bytes, e.m.fs.contents("MAIN.IDX"));
  EXPECT_EQ(std::set<std::string>({"MAIN.IDX"}), e.m.fs.fileNames());
  EXPECT_EQ(1u, e.script.keysLeft());  // no question was asked
}

// The space asked for is that of the edited index's drive; a target on a
// drive that is not mapped cannot be created, which is said as such.
TEST(WriteTaggedTest, ATargetOnAnUnmappedDriveCannotBeCreated) {
  testing::MemoryHost m({{'C', "/c"}});
  m.fs.addFile("/c/MAIN.IDX", sixPathIndex());
  ScriptBackend script;
  Screen screen(script);
  Editor editor(m.host, screen);
  editor.state.model.indexName = "C:\\MAIN.IDX";
  ASSERT_FALSE(loadIndex(editor).failed());
  tagEntry(editor.state.model, testing::packName("E.ZIP"), 0, 4, TagChange::kSet);
  script.addText("Q:\\NEW.IDX\rx");
  writeTaggedToNewIndex(editor);
  std::string row = rowText(script.atKey(script.keyReads() - 1), 12);
  EXPECT_EQ("Nothing written: cannot create Q:\\NEW.IDX: drive Q: is not mapped", row);
}

// Through the main menu: item 5 keeps the tags, item 6 reloads the index
// and clears them.
TEST(DeleteTaggedTest, MainMenuReloadsAfterItemSix) {
  EditorOnIndex e(threePathIndex());
  tagAt(e, 1, "B", 1);
  e.keys("5NEW.IDX\r6y4x");
  e.codes({kKeyEsc});
  EXPECT_EQ(MenuEnd::kEsc, runMainMenu(e.editor, &e.failure));
  EXPECT_EQ(testing::buildIndex({entry("B", 0)}, {"C:\\P1\\"}), e.m.fs.contents("NEW.IDX"));
  EXPECT_EQ(3u, e.editor.state.model.fileCount);
  EXPECT_EQ(0, e.editor.state.model.taggedCount);
  const ScreenImage& breakdown = e.script.atKey(e.script.keyReads() - 2);
  EXPECT_EQ("Tagged Files: 0", rowText(breakdown, 13));
  EXPECT_NE(std::string::npos, rowText(breakdown, 21).find("3"));
}

}  // namespace
}  // namespace vorla
