// VORLA-DUPS runs as a program on a board in a temporary folder mapped as
// drive C:, with the answers to its questions on standard input.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/fixtures.h"

namespace vorla {
namespace {

using testing::buildSortedIndex;
using testing::entry;
using testing::runProgram;

// Index 1 lists C:\FILES\, index 2 C:\CD\; the board's names are lower case.
struct Board {
  Board() {
    board.write("pcb/files.idx",
                buildSortedIndex({entry("DOOM12.ZIP", 0), entry("ZED.ZIP", 0),
                                  entry("ESCAPE.ZIP", 0)},
                                 {"C:\\FILES\\"}));
    board.write("pcb/cd1.idx",
                buildSortedIndex({entry("DOOM12.ZIP", 0), entry("ZED.ZIP", 0),
                                  entry("ESCAPE.ZIP", 1)},
                                 {"C:\\CD\\", "C:\\..\\..\\" + outsideName() + "\\"}));
    for (const char* name : {"files/doom12.zip", "files/zed.zip", "cd/doom12.zip",
                             "cd/zed.zip", "files/escape.zip", "escape.zip"})
      board.write(name, "12345");
    outside.write("escape.zip", "12345");
    drives = "VORLA_DRIVES='C=" + board.path() + "'";
  }
  std::string outsideName() const {
    return std::filesystem::path(outside.path()).filename().string();
  }
  bool has(const std::string& name) const {
    return std::filesystem::exists(board.file(name));
  }
  testing::ProgramRun dups(const std::string& args, const std::string& input) {
    return runProgram("vorla-dups", args, board.path(), drives, input);
  }

  testing::TempFolder outside;  // a folder beside the board
  testing::TempFolder board;
  std::string drives;
};

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(DupsProgramTest, KillAsksAndDeletesOnlyConfirmedCopies) {
  Board b;
  testing::ProgramRun run = b.dups("'C:\\PCB\\FILES' 'c:\\pcb\\cd1' /k /q", "yn");
  EXPECT_EQ(0, run.status);
  // Index 2's ESCAPE.ZIP climbs no higher than the drive's root: the file
  // beside the board is not the one it names, and that one does not exist.
  EXPECT_EQ(testing::crlf({"C:\\FILES\\DOOM12.ZIP   5 ",
                           "C:\\CD\\DOOM12.ZIP   5   Delete it (Y/n)? Y      deleted!", "",
                           "C:\\FILES\\ESCAPE.ZIP   5 ",
                           "C:\\..\\..\\" + b.outsideName() +
                               "\\ESCAPE.ZIP  -1   Delete it (Y/n)? N",
                           "", "C:\\FILES\\ZED.ZIP   5 ",
                           "C:\\CD\\ZED.ZIP   5   Delete it (Y/n)? "}),
            run.out);
  EXPECT_EQ("", run.err);
  EXPECT_FALSE(b.has("cd/doom12.zip"));
  for (const char* kept : {"files/doom12.zip", "files/zed.zip", "cd/zed.zip",
                           "files/escape.zip", "escape.zip"})
    EXPECT_TRUE(b.has(kept)) << kept;
  EXPECT_TRUE(std::filesystem::exists(b.outside.file("escape.zip")));
}

TEST(DupsProgramTest, KillWithoutQuestionsStaysOnTheDrive) {
  Board b;
  testing::ProgramRun run = b.dups("'C:\\PCB\\FILES' 'C:\\PCB\\CD1' /K3 /Q", "");
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(2, count(run.out, "      deleted!\r\n\r\n"));
  EXPECT_EQ(1, count(run.out, "  -1       unable to delete!\r\n\r\n"));
  EXPECT_FALSE(b.has("cd/doom12.zip"));
  EXPECT_FALSE(b.has("cd/zed.zip"));
  EXPECT_TRUE(b.has("escape.zip"));
  EXPECT_TRUE(std::filesystem::exists(b.outside.file("escape.zip")));
  EXPECT_TRUE(b.has("files/doom12.zip"));
  EXPECT_TRUE(b.has("files/zed.zip"));
  EXPECT_TRUE(b.has("files/escape.zip"));
}

TEST(DupsProgramTest, EscOrEndOfInputStopsWithACompleteCommonIndex) {
  for (const std::string& input : {std::string("\x1b"), std::string()}) {
    Board b;
    testing::ProgramRun run = b.dups("'c:\\pcb\\files' 'c:\\pcb\\cd1' /i /k /q", input);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("C:\\FILES\\DOOM12.ZIP   5 \r\nC:\\CD\\DOOM12.ZIP   5   Delete it (Y/n)? \r\n",
              run.out);
    EXPECT_TRUE(b.has("cd/doom12.zip"));
    std::string common = b.board.read("COMMON.IDX");
    std::string cd1 = b.board.read("pcb/cd1.idx");
    ASSERT_EQ(128u + 2 * 64, common.size());
    EXPECT_EQ(std::string(128, '\0'), common.substr(0, 128));
    EXPECT_EQ(cd1.substr(cd1.size() - 128), common.substr(128));
    // Nothing else was left in the working folder.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(b.board.path())) {
      (void)e;
      ++entries;
    }
    EXPECT_EQ(5, entries);  // pcb, files, cd, escape.zip, COMMON.IDX
  }
}

TEST(DupsProgramTest, ReportCommonIndexAndOverwriteQuestion) {
  Board b;
  // Not pcb/cd1: "/C" inside a word is the close-match switch.
  testing::ProgramRun run = b.dups("pcb/files.idx 'pcb\\cd1' mine /i /q", "");
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(testing::crlf({"", "PCB\\CD1.IDX : File # 1      is DOOM12  .ZIP in path C:\\CD\\",
                           "PCB/FILES.ID: File # 1      is DOOM12  .ZIP in path C:\\FILES\\", "",
                           "PCB\\CD1.IDX : File # 2      is ESCAPE  .ZIP in path C:\\..\\..\\" +
                               b.outsideName() + "\\",
                           "PCB/FILES.ID: File # 2      is ESCAPE  .ZIP in path C:\\FILES\\", "",
                           "PCB\\CD1.IDX : File # 3      is ZED     .ZIP in path C:\\CD\\",
                           "PCB/FILES.ID: File # 3      is ZED     .ZIP in path C:\\FILES\\"}),
            run.out);
  EXPECT_EQ(b.board.read("pcb/cd1.idx"), b.board.read("MINE.IDX"));

  // One-index mode asks before it replaces a common index; N keeps it.
  b.board.write("common.idx", "old");
  run = b.dups("pcb/files /i /q", "n");
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("\"COMMON.IDX\" exists!  Overwrite it (Y/N) ? N\r\n", run.out);
  EXPECT_EQ("old", b.board.read("common.idx"));

  run = b.dups("pcb/files /i /q", "y");
  EXPECT_EQ(0, run.status);
  // Replaced on Y under its existing name, once the new one is whole.
  EXPECT_FALSE(b.has("COMMON.IDX"));
  EXPECT_EQ(128u + 64, b.board.read("common.idx").size());  // no duplicates

  run = b.dups("pcb/files 'pcb\\cd1' pcb/files /i /q", "");
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("VORLA-DUPS: cannot write PCB/FILES.IDX: it is one of the indexes to check\n",
            run.err);

  run = b.dups("", "");
  EXPECT_EQ(2, run.status);
  run = b.dups("pcb/nothing /q", "");
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("\"PCB/NOTHING.IDX\" not found!\r\n", run.out);
}

}  // namespace
}  // namespace vorla
